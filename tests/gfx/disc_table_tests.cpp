/*
 * Builds the table of 256 rows once for each test and checks its layout, sample rows and the order
 * within rows. Row r holds r + 1 byte entries and the rows are packed without gaps, so the table
 * is read through DiscTableRowOffset. The global DiscTable only borrows the fixture's storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gfx/disc_table.h"

namespace {

class DiscTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // BuildDiscTable writes through the global pointer, so storage has to exist and DiscTable
        // be set before the call.
        storage = std::make_unique<std::uint8_t[]>(kDiscTableSize);
        DiscTable = storage.get();
        BuildDiscTable();
    }
    // Resets the global before the fixture frees storage, so it does not dangle between tests.
    void TearDown() override { DiscTable = nullptr; }

    static std::vector<int> Row(int r) {
        const std::uint8_t* row = DiscTable + DiscTableRowOffset(r);
        return {row, row + r + 1};
    }

    std::unique_ptr<std::uint8_t[]> storage;
};

TEST_F(DiscTableTest, SampleRows) {
    const std::pair<int, std::vector<int>> rows[] = {
        {0, {0}},
        {1, {0, 1}},
        {2, {1, 2, 2}},
        {3, {1, 2, 3, 3}},
        {5, {1, 3, 4, 4, 5, 5}},
        {6, {2, 3, 4, 5, 6, 6, 6}},
        {10, {2, 5, 6, 7, 8, 9, 9, 9, 10, 10, 10}},
        {12, {3, 5, 7, 8, 9, 10, 10, 11, 11, 12, 12, 12, 12}},
    };
    for (const auto& [r, entries] : rows) EXPECT_EQ(Row(r), entries) << "radius " << r;

    const std::vector<int> row255 = Row(255);
    EXPECT_EQ(std::vector<int>(row255.begin(), row255.begin() + 12),
              (std::vector<int>{15, 27, 35, 41, 47, 52, 56, 61, 64, 68, 72, 75}));
    EXPECT_EQ(std::vector<int>(row255.end() - 3, row255.end()), (std::vector<int>{255, 255, 255}));
}

TEST_F(DiscTableTest, RowOffsets) {
    // Rows of 1 to 256 entries add up to 256 * 257 / 2 = 32896. Row r starts at r * (r + 1) / 2,
    // which is 32640 for row 255.
    EXPECT_EQ(kDiscTableSize, 32896);
    EXPECT_EQ(DiscTableRowOffset(0), 0);
    EXPECT_EQ(DiscTableRowOffset(1), 1);
    EXPECT_EQ(DiscTableRowOffset(255), 32640);
    EXPECT_EQ(DiscTable[0], 0);
    EXPECT_EQ(DiscTable[1], 0);
    EXPECT_EQ(DiscTable[2], 1);
    EXPECT_EQ(DiscTable[32895], 255);
}

TEST_F(DiscTableTest, RowsEndAtTheRadiusAndNeverDecrease) {
    for (int r = 0; r < 256; ++r) {
        const std::vector<int> row = Row(r);
        EXPECT_EQ(row.back(), r) << "radius " << r;
        EXPECT_TRUE(std::is_sorted(row.begin(), row.end())) << "radius " << r;
    }
}

TEST_F(DiscTableTest, BuildingAgainGivesTheSameTable) {
    const std::vector<std::uint8_t> first(DiscTable, DiscTable + kDiscTableSize);
    // An entry the second build failed to write would keep 0xAB, so the comparison covers entries
    // that are 0 as well.
    std::fill_n(DiscTable, kDiscTableSize, 0xAB);
    BuildDiscTable();
    EXPECT_EQ(std::vector<std::uint8_t>(DiscTable, DiscTable + kDiscTableSize), first);
}

}  // namespace
