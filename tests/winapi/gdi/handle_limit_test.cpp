// The tables behind GDI's handles: records that stay put while the table grows,
// stale and foreign handles refused, and a full table that refuses cleanly and
// recovers when an object is deleted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/handle_table.h"
#include "gdi/gdi_internal.h"
#include "gdi_test_support.h"

namespace {

struct Record {
    int value = 0;
};

using Table = winapi::InlineHandleTable<Record>;

TEST(InlineHandleTable, RecordsStayPutAndReusedSlotsGetNewHandles) {
    Table table{0x21};
    Record* first = nullptr;
    const std::uintptr_t firstHandle = table.insert(&first);
    ASSERT_NE(firstHandle, 0u);
    first->value = 7;
    // Enough records to need several blocks; the first record must not move.
    std::vector<std::uintptr_t> more;
    for (int i = 0; i < 300; ++i) {
        Record* record = nullptr;
        more.push_back(table.insert(&record));
        ASSERT_NE(more.back(), 0u);
        record->value = i;
    }
    EXPECT_EQ(table.find(firstHandle), first);
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(table.find(more[123])->value, 123);
    EXPECT_EQ(table.size(), 301u);

    ASSERT_TRUE(table.remove(firstHandle));
    EXPECT_EQ(table.find(firstHandle), nullptr);
    EXPECT_FALSE(table.remove(firstHandle)) << "a second removal of the same handle";
    Record* reused = nullptr;
    const std::uintptr_t reusedHandle = table.insert(&reused);
    EXPECT_EQ(reused, first) << "the freed slot is the next one handed out";
    EXPECT_NE(reusedHandle, firstHandle);
    EXPECT_EQ(table.find(firstHandle), nullptr) << "the old handle stays stale";
    EXPECT_EQ(table.find(reusedHandle), reused);
    EXPECT_EQ(table.size(), 301u);
}

TEST(InlineHandleTable, RefusesForeignMadeUpAndNullHandles) {
    Table table{0x21};
    Table other{0x22};
    Record* record = nullptr;
    const std::uintptr_t handle = table.insert(&record);
    Record* otherRecord = nullptr;
    const std::uintptr_t otherHandle = other.insert(&otherRecord);
    ASSERT_NE(handle, 0u);
    ASSERT_NE(otherHandle, 0u);
    EXPECT_EQ(table.find(otherHandle), nullptr);
    EXPECT_EQ(other.find(handle), nullptr);
    for (const std::uintptr_t bad : {std::uintptr_t{0}, std::uintptr_t{1}, handle + 1,
                                     handle | (std::uintptr_t{1} << 40), ~std::uintptr_t{0}}) {
        EXPECT_EQ(table.find(bad), nullptr) << bad;
        EXPECT_FALSE(table.remove(bad)) << bad;
    }
    EXPECT_EQ(table.find(handle), record);
}

TEST(GdiObjectLimit, AFullTableRefusesCleanlyAndRecoversWhenAnObjectIsDeleted) {
    gdi_test::MemoryCanvas canvas(4, 4, RGB(0, 0, 0));
    const std::size_t before = winapi::gdi_live_object_count();
    std::vector<HBRUSH> brushes;
    HBRUSH brush = nullptr;
    // Bounded by the ceiling, so a table that never fills ends the loop too.
    while (brushes.size() <= Table::kMaxSlots && (brush = CreateSolidBrush(RGB(0, 0, 255)))) {
        brushes.push_back(brush);
    }
    ASSERT_EQ(brush, nullptr) << "the table never filled";
    ASSERT_GT(brushes.size(), Table::kMaxSlots - 100u);
    EXPECT_EQ(CreatePen(PS_SOLID, 1, 0), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(canvas.dc(), 2, 2), nullptr);
    EXPECT_EQ(winapi::gdi_live_object_count(), before + brushes.size());

    // Every object made before still works; one deletion makes room for one more.
    HGDIOBJ old = SelectObject(canvas.dc(), brushes.front());
    ASSERT_NE(old, nullptr);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(canvas.dc(), 0, 0, 3, 3));
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), RGB(0, 0, 255));
    SelectObject(canvas.dc(), old);
    ASSERT_TRUE(DeleteObject(brushes.back()));
    brushes.back() = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_NE(brushes.back(), nullptr);
    EXPECT_EQ(CreateSolidBrush(0), nullptr);

    for (HBRUSH made : brushes) {
        EXPECT_TRUE(DeleteObject(made));
    }
    EXPECT_EQ(winapi::gdi_live_object_count(), before);
}

}  // namespace
