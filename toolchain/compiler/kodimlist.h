// The index list of a syntax-tree node: the dimensions of a declarator or the
// indexes of a use, with the product of its constant entries.
#pragma once

#include <cstdint>
#include <memory>

class KoYYSTYPE;
using KoNodePtr = std::unique_ptr<KoYYSTYPE>;

class KoDimList {
public:
    // States of the list.
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kOpen = -1;
    static constexpr int32_t kConstant = -2;
    static constexpr int32_t kVariable = -3;

    KoDimList() {}
    KoDimList(const KoDimList& other);  // deep copy of the entries
    KoDimList& operator=(const KoDimList&) = delete;
    ~KoDimList();

    // Deletes the entries and sets every field to 0.
    void Clear();
    // 0 gives the count; n >= 1 the value of the n-th entry node when it is a
    // constant, else 0.
    int32_t Get(int32_t n) const;
    // Adds an entry; null adds an open dimension.
    void Add(KoNodePtr entry);
    // Moves the entries of `other` behind this list's entries.
    void Append(KoDimList& other);
    // Sizes an open first dimension from an element count held by the constant
    // `countNode`, which becomes the first entry; false (node dropped) when not done.
    bool SetOpenSize(KoNodePtr countNode);

    int32_t state = kEmpty;
    int32_t product = 0;
    int32_t count = 0;
    KoNodePtr entries;  // chain of the entries
};
