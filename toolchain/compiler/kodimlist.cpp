// Index lists: entries, product and state.
#include "toolchain/compiler/kodimlist.h"

#include <cstdint>

#include "toolchain/compiler/komessages.h"
#include "toolchain/compiler/kowords.h"
#include "toolchain/compiler/koyystype.h"

namespace {

// The multiplication is done unsigned so that overflow wraps instead of being undefined: 65536 *
// 65536 gives 0.
int32_t WrapMultiply(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace

KoDimList::KoDimList(const KoDimList& other)
    : state(other.state), product(other.product), count(other.count) {
    if (other.entries) entries = std::make_unique<KoYYSTYPE>(*other.entries);
}

KoDimList::~KoDimList() {}

void KoDimList::Clear() {
    entries.reset();
    state = kEmpty;
    product = 0;
    count = 0;
}

int32_t KoDimList::Get(int32_t n) const {
    // Entries count from 1. A position past the end, or a negative one, gives 0.
    if (n == 0) return count;
    int32_t i = 1;
    for (const KoYYSTYPE* p = entries.get(); p; p = p->next.get(), ++i) {
        if (i == n) return p->kind == kTokConstant ? static_cast<int32_t>(p->value) : 0;
    }
    return 0;
}

void KoDimList::Add(KoNodePtr owned) {
    if (owned) {
        KoYYSTYPE* entry = owned.get();
        if (entries) {
            entries->Append(std::move(owned));
        } else {
            entries = std::move(owned);
        }
        // Once variable, the product no longer changes. For [3][4] the product goes 3, then 12,
        // state constant. A negative product, which is either wrapped or carries an open mark,
        // makes the state open.
        if (state != kVariable) {
            if (entry->kind == kTokConstant) {
                const int32_t v = static_cast<int32_t>(entry->value);
                product = state == kEmpty ? v : WrapMultiply(product, v);
                state = product < 0 ? kOpen : kConstant;
            } else {
                state = kVariable;
            }
        }
        // An entry of a 32-bit type is still added, but reported.
        if (entry->typeWord & kType32) entry->ErrorName(kMsgIndexNot16);
    } else {
        // An open dimension keeps the known size as a magnitude and marks it with the sign. A
        // product of 0 becomes -1 and 3 becomes -3. For [][3], the open entry gives -1 and then 3
        // gives -3.
        if (product == 0) {
            product = -1;
        } else if (product > 0) {
            product = -product;
        }
        state = kOpen;
    }
    // Open entries are counted too.
    ++count;
}

void KoDimList::Append(KoDimList& other) {
    if (other.entries) {
        if (entries) {
            entries->Append(std::move(other.entries));
        } else {
            entries = std::move(other.entries);
        }
    }
    if (other.state == kVariable || state == kVariable) {
        state = kVariable;
    } else if (other.state != kEmpty) {
        if (state == kEmpty) {
            product = other.product;
            state = other.state;
        } else {
            // The magnitudes are multiplied in 64 bits, cut to 32, and made negative when either
            // list is open: open -3 with 4 gives -12.
            const bool open = state == kOpen || other.state == kOpen;
            const int64_t mine = product < 0 ? -int64_t(product) : product;
            const int64_t theirs = other.product < 0 ? -int64_t(other.product) : other.product;
            int64_t combined = static_cast<int32_t>(static_cast<uint64_t>(mine * theirs));
            if (open && combined > 0) combined = -combined;
            product = static_cast<int32_t>(combined);
            state = product < 0 || open ? kOpen : kConstant;
        }
    }
    count += other.count;
    // `other` is left empty, since its entries were moved here.
    other.state = kEmpty;
    other.product = 0;
    other.count = 0;
}

bool KoDimList::SetOpenSize(KoNodePtr countNode) {
    // Only an open list with a negative product takes a single constant count node.
    if (state != kOpen || !countNode || countNode->kind != kTokConstant || countNode->next || product >= 0) {
        return false;
    }
    const int64_t n = static_cast<int32_t>(countNode->value);
    const int64_t rowSize = -static_cast<int64_t>(product);
    // The row count rounds up for a non-negative count. With a product of -3 and 7 elements, the
    // row size is 3, the rows are (7 + 2) / 3 = 3, and the product becomes 7.
    int64_t rows = n >= 0 ? (n + rowSize - 1) / rowSize : n / rowSize;
    product = static_cast<int32_t>(n);
    // The count node now holds the row count and goes to the front of the chain, ahead of the old
    // entries.
    countNode->SetConstant(static_cast<uint32_t>(static_cast<int32_t>(rows)));
    countNode->next = std::move(entries);
    entries = std::move(countNode);
    state = kConstant;
    return true;
}
