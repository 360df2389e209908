// State of one run of the image tool: the images attached to units 8 and 9.
#pragma once

#include "cbmdisk/image.h"

#include <array>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace c1541 {

// Command-line errors and failed commands: reported on standard error, exit code 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Unit {
  std::string path;
  std::optional<cbm::DiskImage> image;
};

class Session {
 public:
  Session(std::ostream& out, std::ostream& err) : out(out), err(err) {}

  void attach(int unit, std::string path) { units_[slot(unit)] = Unit{std::move(path), std::nullopt}; }

  // The unit's image, read on first use. Throws Failure when no image is attached.
  cbm::DiskImage& image(int unit) {
    auto& u = units_[slot(unit)];
    if (u.path.empty()) throw Failure("no image attached to unit " + std::to_string(unit));
    if (!u.image) {
      try {
        u.image = cbm::DiskImage::load(u.path);
      } catch (const cbm::DiskError& e) {
        throw Failure(u.path + ": " + e.what());
      }
    }
    return *u.image;
  }
  void replace(int unit, cbm::DiskImage img) { units_[slot(unit)].image = std::move(img); }
  const std::string& path(int unit) const { return units_[slot(unit)].path; }
  void save(int unit) { image(unit).save(path(unit)); }

  std::ostream& out;
  std::ostream& err;

 private:
  static std::size_t slot(int unit) {
    if (unit < 8 || unit > 9) throw Failure("unit " + std::to_string(unit) + " does not exist");
    return static_cast<std::size_t>(unit - 8);
  }
  std::array<Unit, 2> units_;
};

} // namespace c1541
