#include "model/objects/NodeRecord.h"

#include "host/toolbox/MemoryManager.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 128> BuildNodeTypeFlags() {
  std::array<uint16_t, 128> t{};
  t[2] = 0x61A9;
  t[3] = 0x73EB;
  t[4] = 0x73EB;
  t[5] = 0x71EB;
  t[6] = 0x71EB;
  t[8] = 0x71EB;
  t[9] = 0x0111;
  t[10] = 0x614B;
  t[11] = 0x610F;
  t[13] = 0x73EB;
  t[14] = 0x494B;
  t[15] = 0x6503;
  t[16] = 0x0806;
  t[17] = 0x2109;
  t[21] = 0x71EB;
  t[22] = 0x414B;
  t[24] = 0x05D7;
  t[25] = 0x05D3;
  t[29] = 0x0412;
  t[31] = 0x0D06;
  t[32] = 0x0004;
  t[34] = 0x05D7;
  t[38] = 0x05D7;
  t[40] = 0x07D7;
  t[41] = 0x0153;
  t[42] = 0x0010;
  t[43] = 0x0400;
  t[47] = 0x0800;
  t[48] = 0x0400;
  t[51] = 0x0004;
  t[54] = 0x0004;
  t[56] = 0x45CB;
  t[57] = 0x0004;
  t[58] = 0x0400;
  t[63] = 0x61EF;
  t[65] = 0x0004;
  t[66] = 0x0800;
  t[67] = 0x4043;
  t[68] = 0x75FF;
  t[71] = 0x45DF;
  t[78] = 0x0004;
  t[81] = 0x0113;
  t[82] = 0x43FB;
  t[83] = 0x47FF;
  t[84] = 0x0757;
  t[85] = 0x0213;
  t[86] = 0x7FFF;
  t[87] = 0x0218;
  t[89] = 0x77FF;
  t[92] = 0x0004;
  t[94] = 0x0400;
  t[95] = 0x07D3;
  t[97] = 0x0800;
  for (int i = 100; i <= 106; ++i) t[i] = 0x0004;
  t[107] = 0x0C00;
  t[108] = 0x0800;
  t[109] = 0x0800;
  t[110] = 0x0400;
  t[111] = 0x0393;
  t[113] = 0x07D3;
  t[114] = 0x0210;
  t[115] = 0x0800;
  t[118] = 0x0004;
  t[119] = 0x0800;
  t[120] = 0x0800;
  t[122] = 0x374B;
  t[124] = 0x0400;
  t[126] = 0x0400;
  t[127] = 0x0C00;
  return t;
}

uint32_t IdOf(ObjectHandle h) { return HandleToId(h); }

}  // namespace

const std::array<uint16_t, 128> NodeTypeFlags = BuildNodeTypeFlags();

bool NodeTypeHasFlag(int type, uint16_t mask) {
  if (type < 0 || type > 127) return false;
  return (NodeTypeFlags[type] & mask) != 0;
}

bool NodeTypeHas3DBounds(int type) {
  switch (type) {
    case 11: case 16: case 24: case 25: case 31: case 34: case 40: case 41: case 84: case 86:
      return true;
    default:
      return type >= 100 && type <= 106;
  }
}

long GetNodeSize(ObjectHandle h) { return GetLiveHandleSize(h); }

NodeRecord* NodeWithSize(ObjectHandle h, long bytes) {
  if (bytes < kNodeHeaderSize) bytes = kNodeHeaderSize;
  if (GetNodeSize(h) < bytes) return nullptr;
  return reinterpret_cast<NodeRecord*>(*h);
}

int GetNodeType(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? n->fType : -1;
}

bool IsEndNode(ObjectHandle h) { return GetNodeType(h) == kEndNode; }

bool HasChildList(ObjectHandle h) {
  NodeRecord* n = NodeWithSize(h, kNodeChildListEnd);
  return n && NodeTypeHasFlag(n->fType, kTypeIsContainer);
}

bool HasAttributeBlock(ObjectHandle h) {
  NodeRecord* n = NodeWithSize(h, kNodeAttributesEnd);
  return n && n->fType != kEndNode;
}

ObjectHandle GetNodeNext(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? HandleFromId(n->fNext) : nullptr;
}
ObjectHandle GetNodePrev(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? HandleFromId(n->fPrev) : nullptr;
}
ObjectHandle GetNodeAuxList(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? HandleFromId(n->fAuxList) : nullptr;
}
ObjectHandle GetNodeOwner(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? HandleFromId(n->fOwner) : nullptr;
}
ObjectHandle GetNodeFirstChild(ObjectHandle h) {
  return HasChildList(h) ? HandleFromId(NodeOf(h)->fFirstChild) : nullptr;
}
ObjectHandle GetNodeLastChild(ObjectHandle h) {
  return HasChildList(h) ? HandleFromId(NodeOf(h)->fLastChild) : nullptr;
}
ObjectHandle GetEndNodeOwner(ObjectHandle h) {
  uint32_t id = 0;
  if (!IsEndNode(h) || !ReadNodeField(h, offsetof(EndNodeRecord, fEndOwner), &id)) return nullptr;
  return HandleFromId(id);
}

void SetNodeNext(ObjectHandle h, ObjectHandle next) {
  if (NodeRecord* n = NodeOf(h)) n->fNext = IdOf(next);
}
void SetNodePrev(ObjectHandle h, ObjectHandle prev) {
  if (NodeRecord* n = NodeOf(h)) n->fPrev = IdOf(prev);
}
void SetNodeAuxList(ObjectHandle h, ObjectHandle first) {
  if (NodeRecord* n = NodeOf(h)) n->fAuxList = IdOf(first);
}
void SetNodeOwner(ObjectHandle h, ObjectHandle owner) {
  if (NodeRecord* n = NodeOf(h)) n->fOwner = IdOf(owner);
}
void SetNodeFirstChild(ObjectHandle h, ObjectHandle first) {
  if (HasChildList(h)) NodeOf(h)->fFirstChild = IdOf(first);
}
void SetNodeLastChild(ObjectHandle h, ObjectHandle last) {
  if (HasChildList(h)) NodeOf(h)->fLastChild = IdOf(last);
}
void SetEndNodeOwner(ObjectHandle h, ObjectHandle owner) {
  if (IsEndNode(h)) WriteNodeField(h, offsetof(EndNodeRecord, fEndOwner), IdOf(owner));
}

uint16_t GetNodeState(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? n->fState : 0;
}
uint16_t GetNodeLink(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  return n ? n->fLink : 0;
}
bool NodeStateHas(ObjectHandle h, uint16_t bits) { return (GetNodeState(h) & bits) != 0; }
bool NodeLinkHas(ObjectHandle h, uint16_t bits) { return (GetNodeLink(h) & bits) != 0; }

void ResetNodeLinks(ObjectHandle h) {
  NodeRecord* n = NodeOf(h);
  if (!n) return;
  n->fNext = 0;
  n->fPrev = 0;
  n->fAuxList = 0;
  SetEndNodeOwner(h, nullptr);
  if (HasChildList(h)) {
    n->fFirstChild = 0;
    n->fLastChild = 0;
  }
  n->fOwner = 0;
  n->fLink &= uint16_t(~kLinkOwnerMask);
}

namespace {
void SetChainOwner(ObjectHandle first, ObjectHandle owner, uint16_t flag) {
  for (ObjectHandle h = first; h; h = GetNodeNext(h)) {
    NodeRecord* n = NodeOf(h);
    if (!n) break;
    n->fOwner = flag ? IdOf(owner) : 0;
    n->fLink = uint16_t((n->fLink & ~kLinkOwnerMask) | flag);
  }
}
}  // namespace

void SetChainOwnerContainer(ObjectHandle first, ObjectHandle owner) {
  SetChainOwner(first, owner, owner ? kLinkInContainer : 0);
}
void SetChainOwnerAuxList(ObjectHandle first, ObjectHandle owner) {
  SetChainOwner(first, owner, owner ? kLinkInAuxList : 0);
}
void ClearChainOwner(ObjectHandle first) { SetChainOwner(first, nullptr, 0); }

void CopyChainOwnership(ObjectHandle first, ObjectHandle reference) {
  uint16_t link = GetNodeLink(reference);
  ObjectHandle owner = GetNodeOwner(reference);
  if (link & kLinkInContainer)
    SetChainOwnerContainer(first, owner);
  else if (link & kLinkInAuxList)
    SetChainOwnerAuxList(first, owner);
  else
    ClearChainOwner(first);
}

ObjectHandle GetChainLast(ObjectHandle first) {
  ObjectHandle last = first;
  for (ObjectHandle h = GetNodeNext(first); h; h = GetNodeNext(h)) last = h;
  return last;
}
