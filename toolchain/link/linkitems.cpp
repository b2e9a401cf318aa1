/*
 * Makes module entries, adds each item's data to the scratch file, and turns a character frame's
 * head into a 20-byte CHARSETBEGIN payload and back again. The fixup index is ordered by module
 * and then by RefNo.
 */
#include "toolchain/link/linkitems.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "support/hashvalue.h"
#include "support/symbolmap.h"
#include "toolchain/link/linktempfile.h"
#include "toolchain/link/objpayload.h"
#include "toolchain/link/parseridnames.h"

std::unique_ptr<KoFileItem> KoFileItem::Make(const std::string& name) {
    auto module = std::make_unique<KoFileItem>();
    // Modules are compared by their folded name, and the key is the hash of that folded name, so
    // names that differ only in case give the same entry.
    module->name = KoIgnoreCase::Fold(name);
    module->key = hashValue(module->name);
    return module;
}

std::string KoModuleNameOf(const KoFileItem* module) {
    return module ? module->name : std::string();
}

void KoLinkItem::AppendData(KoLinkTempFile& temp, const unsigned char* bytes, uint32_t count) {
    // The first append records where the data begins. A later append with kRestart set moves the
    // start to the current end and zeroes both lengths, so the item no longer counts its earlier
    // bytes, although they stay in the file.
    if (!(appendState & kPositionRecorded)) {
        dataPosition = temp.Position();
        appendState |= kPositionRecorded;
    } else if (appendState & kRestart) {
        dataPosition = temp.Position();
        headerLength = 0;
        dataLength = 0;
        appendState = static_cast<uint8_t>(appendState & ~kRestart);
    }
    // This check runs before anything is added. For example, with dataLength 0xFFFFFFF0 and count
    // 0x20 the sum would overflow, so it throws and the file is left unchanged.
    if (count > UINT32_MAX - dataLength) throw std::length_error("item data");
    dataLength += count;
    temp.Append(bytes, count);
}

void KoLinkItem::AppendFrame(KoLinkTempFile& temp, const KoObjData::KoFrame& frame) {
    // An empty frame appends nothing, so it records no data position.
    if (frame.length == 0 || !frame.payload) return;
    AppendData(temp, frame.payload.get(), frame.length);
}

void KoLinkItem::AddChild(std::unique_ptr<KoLinkItem> child) {
    // The parent pointer is not owning; the child is owned by the children vector of this item.
    child->parent = this;
    children.push_back(std::move(child));
}

std::unique_ptr<KoObjData::KoFrame> KoMakeCharFrameHead(const KoCharFrameHead& head) {
    KoPayloadWriter out;
    out.U32(head.refNo).U16(head.id).U16(head.info).U16(head.bitsPixel).U16(head.cx).U16(head.cy);
    // The final U16(0) is padding: 4 + 8×2 = 20 bytes, which matches kCharFrameHeadSize. The
    // reader skips it.
    out.U16(head.code).U16(head.num).U16(0);
    auto frame = std::make_unique<KoObjData::KoFrame>(KoObjData::CharsetBegin);
    const std::string& bytes = out.bytes();
    // A failed allocation is reported as std::bad_alloc.
    if (!frame->Allocate(static_cast<uint32_t>(bytes.size()))) throw std::bad_alloc();
    std::copy(bytes.begin(), bytes.end(), frame->payload.get());
    return frame;
}

KoCharFrameHead KoReadCharFrameHead(const KoObjData::KoFrame& frame) {
    KoPayloadReader in(frame.payload.get(), frame.length);
    KoCharFrameHead head;
    head.refNo = in.U32();
    head.id = in.U16();
    head.info = in.U16();
    head.bitsPixel = in.U16();
    head.cx = in.U16();
    head.cy = in.U16();
    head.code = in.U16();
    head.num = in.U16();
    return head;
}

std::string KoItemComment(const KoLinkItem& item) {
    return ParserIdName(item.kind) + ": " + item.name;
}

bool KoIndexFixupLess::operator()(const KoIndexFixupItem& a, const KoIndexFixupItem& b) const {
    // Keys are compared first. Names are compared only for two different modules whose keys are
    // equal. For the same module, or for equal names, the order falls to RefNo.
    if (a.module->key != b.module->key) return a.module->key < b.module->key;
    if (a.module != b.module) {
        const int order = a.module->name.compare(b.module->name);
        if (order != 0) return order < 0;
    }
    return a.refNo < b.refNo;
}
