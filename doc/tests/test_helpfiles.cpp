// The help files as the program finds them below its program folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path helpDir = HELP_DIR;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The topics the nibtools options window asks for.
class OnlineHelp : public testing::TestWithParam<const char*> {};

TEST_P(OnlineHelp, TopicFileIsThere)
{
    const fs::path file = helpDir / "online_help" / (std::string(GetParam()) + ".txt");
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_GT(fs::file_size(file), 40u) << file;
}

INSTANTIATE_TEST_SUITE_P(Topics, OnlineHelp, testing::Values(
    "track_skew", "match_track_gap", "read_retries", "track_alignment", "unformat_disk",
    "limit_to_track_40", "halftracks", "reading_killer", "reduce_syncs", "reduce_gaps",
    "reduce_bad_gcr", "disable_bad_gcr", "no_capacity_adjustments", "default_densities",
    "enable_track_matching", "interactive_mode", "aligne_all_tracks_to", "custom_protection",
    "starting_track", "ending_track", "advanced_settings"));

TEST(HelpText, EveryLinkInsideTheTextHasItsTarget)
{
    const std::string html = contents(helpDir / "Hilfe.html");
    ASSERT_FALSE(html.empty());

    std::set<std::string> anchors;
    const std::regex anchor(R"re(<a name="([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), anchor); it != std::sregex_iterator(); ++it)
        anchors.insert((*it)[1]);
    EXPECT_TRUE(anchors.contains("de"));
    EXPECT_TRUE(anchors.contains("en"));

    const std::regex link(R"re(href="#([^"]+)")re");
    int links = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it, ++links)
        EXPECT_TRUE(anchors.contains((*it)[1])) << "no target for #" << (*it)[1];
    EXPECT_GT(links, 20);
}

class CablePlan : public testing::TestWithParam<const char*> {};

TEST_P(CablePlan, IsATypesetPdf)
{
    const std::string pdf = contents(helpDir / GetParam());
    ASSERT_GT(pdf.size(), 5000u) << GetParam();
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cables, CablePlan, testing::Values("XA-1541.pdf", "XP-1541.pdf"));

} // namespace
