#include "modeling/kernel/SheetBooleans.h"

#include <algorithm>

using namespace kernel;

namespace {

// Sets the kernel's general-topology switch for the scope and puts the old
// value back on every way out.
class GeneralTopologyScope {
 public:
  explicit GeneralTopologyScope(bool on) : fSaved(AskKernelGeneralTopology()) { SetKernelGeneralTopology(on); }
  ~GeneralTopologyScope() { SetKernelGeneralTopology(fSaved); }
  GeneralTopologyScope(const GeneralTopologyScope&) = delete;
  GeneralTopologyScope& operator=(const GeneralTopologyScope&) = delete;

 private:
  bool fSaved;
};

KernelTag Copy(KernelTag tag) {
  KernelTag copy = 0;
  CopyKernelEntity(tag, &copy);
  return copy;
}

void DeleteIfAlive(KernelTag tag) {
  if (tag != 0 && IsKernelEntity(tag)) DeleteKernelEntity(tag);
}

bool IsGeneralBody(KernelTag body) {
  kernel::KernelBodyType type;
  return AskKernelBodyType(body, &type) == KernelError::kOk && type == kernel::KernelBodyType::kGeneral;
}

// The kernel refused the result only because it is not manifold.
bool AsksForRetry(KernelError error, const KernelBooleanResult& r) {
  return error == KernelError::kOk && r.status == KernelBooleanStatus::kFailedWithReports &&
         std::find(r.reports.begin(), r.reports.end(), kernel::KernelBooleanReport::kNotManifold) != r.reports.end();
}

bool Succeeded(KernelError error, const KernelBooleanResult& r, bool acceptPartial) {
  return error == KernelError::kOk &&
         (r.status == KernelBooleanStatus::kSuccess || (acceptPartial && r.status == KernelBooleanStatus::kPartial));
}

void AppendPieces(const std::vector<KernelTag>& bodies, std::vector<KernelTag>& results) {
  for (KernelTag body : bodies) {
    std::vector<KernelTag> pieces;
    if (DisjoinKernelBody(body, &pieces) == KernelError::kOk) results.insert(results.end(), pieces.begin(), pieces.end());
    else results.push_back(body);
  }
}

size_t FaceCount(KernelTag body) {
  std::vector<KernelTag> faces;
  AskKernelBodyFaces(body, &faces);
  return faces.size();
}

}  // namespace

bool BooleanOfTwoSheetBodies(KernelTag tool, KernelTag target, std::vector<KernelTag>& results,
                             KernelBooleanFunction function) {
  const size_t before = results.size();
  KernelRollbackMark mark;
  try {
    bool appended = false;
    {
      const KernelTag targetCopy = Copy(target);
      const KernelTag toolCopy = Copy(tool);
      if (targetCopy == 0 || toolCopy == 0) {
        DeleteIfAlive(targetCopy);
        DeleteIfAlive(toolCopy);
        mark.Release();
        return false;
      }
      KernelBooleanResult r;
      KernelError e;
      {
        GeneralTopologyScope general(IsGeneralBody(targetCopy) || IsGeneralBody(toolCopy));
        e = BooleanKernelBodies(targetCopy, {toolCopy}, function, &r);
      }
      if (Succeeded(e, r, false)) {
        results.insert(results.end(), r.bodies.begin(), r.bodies.end());
        mark.Release();
        return true;
      }
      DeleteIfAlive(targetCopy);
      DeleteIfAlive(toolCopy);
      if (AsksForRetry(e, r)) {
        const KernelTag retryTarget = Copy(target);
        const KernelTag retryTool = Copy(tool);
        KernelBooleanResult r2;
        KernelError e2;
        {
          GeneralTopologyScope general(true);
          e2 = BooleanKernelBodies(retryTarget, {retryTool}, function, &r2);
          if (Succeeded(e2, r2, false)) {
            AppendPieces(r2.bodies, results);
            appended = true;
          }
        }
        if (!appended) {
          DeleteIfAlive(retryTarget);
          DeleteIfAlive(retryTool);
        }
      }
    }
    mark.Release();
    return appended;
  } catch (const ModelingError&) {
    // Only the bodies this call made are removed; the mark takes the rest back.
    for (size_t i = before; i < results.size(); ++i) DeleteIfAlive(results[i]);
    results.resize(before);
    return false;
  }
}

void UniteSheetBodyList(std::vector<KernelTag>& list, std::vector<KernelTag>& made,
                        std::vector<KernelTag>& results) {
  if (list.empty()) return;
  if (list.size() == 1) {
    results.push_back(list.front());
    list.clear();
    return;
  }
  while (!list.empty()) {
    const KernelTag current = list.front();
    list.erase(list.begin());
    bool united = false;
    for (size_t i = 0; i < list.size(); ++i) {
      KernelEntityHolder toolCopy(Copy(list[i]));
      KernelEntityHolder targetCopy(Copy(current));
      std::vector<KernelTag> r;
      if (!BooleanOfTwoSheetBodies(toolCopy.Tag(), targetCopy.Tag(), r, KernelBooleanFunction::kUnite)) continue;
      if (r.size() == 1 && FaceCount(r[0]) == 1) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        list.insert(list.begin(), r[0]);
        made.push_back(r[0]);
        united = true;
        break;
      }
      for (KernelTag body : r) DeleteIfAlive(body);
    }
    if (!united) results.push_back(current);
  }
}

bool BooleanTargetWithTools(KernelTag target, const std::vector<KernelTag>& tools, KernelBooleanFunction function,
                            std::vector<KernelTag>& results, bool acceptPartial) {
  const size_t before = results.size();
  KernelEntityHolder targetCopy(Copy(target));
  std::vector<KernelTag> toolCopies;
  KernelEntityListHolder holdToolCopies(&toolCopies);
  for (KernelTag tool : tools) toolCopies.push_back(Copy(tool));

  KernelBooleanResult r;
  const KernelError e = BooleanKernelBodies(target, tools, function, &r);
  if (Succeeded(e, r, acceptPartial)) {
    if (r.bodies.empty()) return function == KernelBooleanFunction::kSubtract;
    AppendPieces(r.bodies, results);
    return results.size() != before;
  }
  for (KernelTag tool : tools) DeleteIfAlive(tool);
  DeleteIfAlive(target);
  if (!AsksForRetry(e, r)) return false;

  GeneralTopologyScope general(true);
  const KernelTag retryTarget = targetCopy.Release();
  KernelEntityHolder holdRetryTarget(retryTarget);
  std::vector<KernelTag> retryTools;
  retryTools.swap(toolCopies);
  KernelEntityListHolder holdRetryTools(&retryTools);
  KernelBooleanResult r2;
  const KernelError e2 = BooleanKernelBodies(retryTarget, retryTools, function, &r2);
  if (Succeeded(e2, r2, false)) {
    holdRetryTarget.Release();
    if (r2.bodies.empty()) return function == KernelBooleanFunction::kSubtract;
    AppendPieces(r2.bodies, results);
  }
  return results.size() != before;
}

void BooleanEachTargetWithTools(const std::vector<KernelTag>& targets, const std::vector<KernelTag>& tools,
                                KernelBooleanFunction function, std::vector<KernelTag>& results, bool acceptPartial) {
  const size_t before = results.size();
  const bool subtract = function == KernelBooleanFunction::kSubtract;
  bool anyCut = false;
  for (KernelTag target : targets) {
    std::vector<KernelTag> toolCopies;
    KernelEntityListHolder holdToolCopies(&toolCopies);
    for (KernelTag tool : tools) toolCopies.push_back(Copy(tool));
    const KernelTag backup = Copy(target);
    if (BooleanTargetWithTools(target, toolCopies, function, results, acceptPartial)) {
      anyCut = true;
      DeleteIfAlive(backup);
    } else if (subtract && backup != 0) {
      results.push_back(backup);
    } else {
      DeleteIfAlive(backup);
    }
  }
  if (subtract && !anyCut) {
    for (size_t i = before; i < results.size(); ++i) DeleteIfAlive(results[i]);
    results.resize(before);
  }
}

void UniteSheetBodies(const std::vector<KernelTag>& a, const std::vector<KernelTag>& b,
                      std::vector<KernelTag>& results) {
  if (a.empty()) return;
  std::vector<KernelTag> tools(a.begin() + 1, a.end());
  tools.insert(tools.end(), b.begin(), b.end());
  if (tools.empty()) {
    results.push_back(a.front());
    return;
  }
  BooleanTargetWithTools(a.front(), tools, KernelBooleanFunction::kUnite, results, false);
}

void SubtractSheetBodies(const std::vector<KernelTag>& targets, const std::vector<KernelTag>& tools,
                         std::vector<KernelTag>& results) {
  BooleanEachTargetWithTools(targets, tools, KernelBooleanFunction::kSubtract, results, false);
}

void IntersectSheetBodies(const std::vector<KernelTag>& targets, const std::vector<KernelTag>& tools,
                          std::vector<KernelTag>& results) {
  for (KernelTag target : targets) {
    std::vector<KernelTag> toolCopies;
    // Copies the kernel did not consume (a failed boolean) are deleted here.
    KernelEntityListHolder holdToolCopies(&toolCopies);
    for (KernelTag tool : tools) toolCopies.push_back(Copy(tool));
    KernelBooleanResult r;
    const KernelError e = BooleanKernelBodies(target, toolCopies, KernelBooleanFunction::kIntersect, &r);
    if (Succeeded(e, r, false)) AppendPieces(r.bodies, results);
  }
}

void SheetBodyBooleanByKind(std::vector<KernelTag> a, std::vector<KernelTag> b, int kind,
                            std::vector<KernelTag>& results) {
  KernelEntityListHolder holdA(&a);
  KernelEntityListHolder holdB(&b);
  switch (kind) {
    case 0: SubtractSheetBodies(a, b, results); break;
    case 1: UniteSheetBodies(a, b, results); break;
    case 2:
    case 7: IntersectSheetBodies(a, b, results); break;
    default: break;
  }
  // What the operation handed back as a result is the caller's, not the lists'.
  for (KernelTag body : results) {
    std::erase(a, body);
    std::erase(b, body);
  }
}
