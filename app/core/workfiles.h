#pragma once
// Working files of the tools folder: deletes and copies that the tools may
// still hold open are retried a bounded number of times.

#include <QString>

namespace df {

inline constexpr int kCloseDeleteRetryMs = 25;
inline constexpr int kWorkFileRetryMs = 25;
// How long a retried file step may take before it gives up and reports.
inline constexpr int kWorkFileRetryLimitMs = 10000;

// Deletes `path` if it exists, retrying every `intervalMs`; true when the file
// is gone at the end.
bool removeFileRetrying(const QString& path, int intervalMs);

// Copies `from` over `to`, retrying every `intervalMs`; true on success.
bool copyFileRetrying(const QString& from, const QString& to, int intervalMs);

} // namespace df
