// Booleans of planar sheet bodies, their results split into connected pieces.
//
// They hide three habits of the kernel: a boolean consumes its tools and
// changes its target in place, so these work on copies where the caller still
// needs the inputs; a boolean refused because its result would not be
// manifold (sheets touching at a corner) is tried once more with general
// topology on, and its result split into manifold pieces; and a subtract that
// removes everything is a success with no bodies.
//
// Result vectors belong to the caller, who deletes the bodies in them
// (normally through a KernelEntityListHolder). Every function leaves the
// kernel's general-topology setting as it found it.
#pragma once

#include "modeling/kernel/KernelEntities.h"

#include <vector>

using kernel::KernelBooleanFunction;

// The boolean of copies of the two bodies; the inputs are unchanged. True on
// success with the result bodies appended. A kernel failure (ModelingError)
// removes what the call made and answers false.
bool BooleanOfTwoSheetBodies(KernelTag tool, KernelTag target, std::vector<KernelTag>& results,
                             KernelBooleanFunction function);

// Unites the bodies of the list that overlap, two at a time; bodies that
// unite with none go to the results as they are. Every body a union makes is
// also appended to `made`, so the caller can delete the intermediate ones.
// The list is emptied.
void UniteSheetBodyList(std::vector<KernelTag>& list, std::vector<KernelTag>& made,
                        std::vector<KernelTag>& results);

// The boolean of the target with all the tools, consuming both. True when
// bodies were appended, and for a subtract that removed everything.
// `acceptPartial` takes a partial success as success.
bool BooleanTargetWithTools(KernelTag target, const std::vector<KernelTag>& tools, KernelBooleanFunction function,
                            std::vector<KernelTag>& results, bool acceptPartial);

// One BooleanTargetWithTools per target with fresh copies of the tools.
// Targets are consumed, tools are not. In a subtract a target that the tools
// leave uncut stays as it was; when no target was cut, the results made here
// are deleted again (the subtract changed nothing).
void BooleanEachTargetWithTools(const std::vector<KernelTag>& targets, const std::vector<KernelTag>& tools,
                                KernelBooleanFunction function, std::vector<KernelTag>& results, bool acceptPartial);

// One unite: the first body of `a` is the target, the rest of `a` and then
// all of `b` the tools (all consumed).
void UniteSheetBodies(const std::vector<KernelTag>& a, const std::vector<KernelTag>& b,
                      std::vector<KernelTag>& results);
void SubtractSheetBodies(const std::vector<KernelTag>& targets, const std::vector<KernelTag>& tools,
                         std::vector<KernelTag>& results);
// No retry with general topology. Targets are consumed, tools are not.
void IntersectSheetBodies(const std::vector<KernelTag>& targets, const std::vector<KernelTag>& tools,
                          std::vector<KernelTag>& results);

// Kind 0 subtract, 1 unite, 2 and 7 intersect; other kinds do nothing. The
// bodies left in the two lists afterwards are deleted.
void SheetBodyBooleanByKind(std::vector<KernelTag> a, std::vector<KernelTag> b, int kind,
                            std::vector<KernelTag>& results);
