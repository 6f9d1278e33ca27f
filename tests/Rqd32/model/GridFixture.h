// A ladder control's core and mouse layer on a scripted screen with an empty grid of 40 x 32 cells behind
// the 28 x 20 frame, and helpers to place parts and to point at cells.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Rqd32/model/CLadderControlBase.h"
#include "Rqd32/model/PartsTable.h"
#include "tests/Rqd32/model/ScriptedLadderHost.h"

namespace fx {

class GridTest : public ::testing::Test {
public:
    void SetUp() override {
        core->SetHost(&host);
        core->InitView();
        core->ResetUndo();
        host.ClearRecords();
    }

    LadderGrid& Grid() { return core->Grid(); }
    uint8_t Code(int col, int row) const {
        return core->Grid().IsEmpty(col, row) ? 0xFF : OpCodeOf(core->Grid().Cell(col, row).op);
    }
    void Place(int col, int row, uint8_t op) { ASSERT_EQ(Grid().PlacePart(col, row, OpWordOf(op)), 0); }

    // Points of a cell in device units (the scripted screen maps device to logical one to one).
    static LadderPoint Centre(int col, int row) { return {28 + 40 * col + 20, 20 + 32 * row + 16}; }
    static LadderPoint LeftHalf(int col, int row) { return {28 + 40 * col + 5, 20 + 32 * row + 16}; }
    static LadderPoint RightHalf(int col, int row) { return {28 + 40 * col + 35, 20 + 32 * row + 16}; }

    // Press at one point, move past the drag distance, release at another.
    void Drag(LadderPoint from, LadderPoint to) {
        core->OnLButtonDown(0, from);
        core->OnMouseMove(1, {from.x + 30, from.y});
        core->OnMouseMove(1, to);
        core->OnLButtonUp(0, to);
    }
    void Click(LadderPoint at) {
        core->OnLButtonDown(0, at);
        core->OnLButtonUp(0, at);
    }

    ScriptedLadderHost host;
    std::unique_ptr<CLadderControlBase> core = std::make_unique<CLadderControlBase>();
};

} // namespace fx
