#include "chips/UpdatePlan.h"

#include "chips/FlashModule.h"
#include "hardware/Terminal.h"

#include <algorithm>

size_t UpdatePlan::Count(UnitState state) const
{
    return static_cast<size_t>(
        std::count_if(units.begin(), units.end(), [state](const PlannedUnit& p) { return p.state == state; }));
}

UnitState UpdatePlan::BootState() const
{
    for (const PlannedUnit& planned : units)
        if (planned.unit.boot)
            return planned.state;
    return UnitState::Unchanged;
}

namespace {

UnitState StateOf(const FlashModule& module, const uint8_t* have, const uint8_t* want, uint32_t bytes)
{
    if (std::equal(have, have + bytes, want))
        return UnitState::Unchanged;
    if (!module.ProgramsOnlyZeros())
        return UnitState::EraseRewrite;
    for (uint32_t i = 0; i < bytes; ++i)
        if ((want[i] & ~have[i]) != 0)
            return UnitState::EraseRewrite;
    return UnitState::ProgramOnly;
}

} // namespace

UpdatePlan PlanUpdate(FlashModule& module, const BoardAccess& board, const FlashInfo& info,
                      const std::vector<uint8_t>& image, uint32_t start)
{
    UpdatePlan plan;
    uint32_t end = start + static_cast<uint32_t>(image.size());
    for (const EraseUnit& unit : EraseUnitsOf(info))
        if (unit.first < end && unit.first + unit.bytes > start)
            plan.units.push_back(PlannedUnit{unit, UnitState::Unchanged});
    if (plan.units.empty())
        return plan;
    plan.base = plan.units.front().unit.first;
    const EraseUnit& last = plan.units.back().unit;
    uint32_t bytes = last.first + last.bytes - plan.base;
    module.Reset(board);
    plan.have.resize(bytes);
    for (uint32_t i = 0; i < bytes; ++i) {
        if (((plan.base + i) & 0xFFF) == 0)
            ProgressLine("Page: %08lx\r", static_cast<unsigned long>(plan.base + i));
        plan.have[i] = ReadChipByte(board, plan.base + i);
    }
    plan.want = plan.have;
    std::copy(image.begin(), image.end(), plan.want.begin() + (start - plan.base));
    for (PlannedUnit& planned : plan.units)
        planned.state = StateOf(module, plan.Have(planned.unit), plan.Want(planned.unit), planned.unit.bytes);
    return plan;
}
