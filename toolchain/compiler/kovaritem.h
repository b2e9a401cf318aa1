// Symbol items for variables, temporaries, string constants and parameters,
// with the texts of their assembler names and declaration lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class KoCompiler;
class KoDimList;
class KoFuncItem;
class KoYYSTYPE;

class KoVarItem {
public:
    static constexpr uint32_t kTemporary = 0x01;
    static constexpr uint32_t kInitialized = 0x02;
    static constexpr uint32_t kUsed = 0x04;

    KoVarItem();
    KoVarItem(const KoVarItem& other);
    KoVarItem& operator=(const KoVarItem&) = delete;
    KoVarItem(KoCompiler* compiler, std::string_view name);
    KoVarItem(KoCompiler* compiler, std::string_view name, uint32_t typeWord, uint32_t areaWord,
              uint32_t storageWord, bool temporary);
    // From a declarator: an identifier (its index list is taken over) or a
    // variable reference (the referenced item is copied).
    KoVarItem(KoCompiler* compiler, KoYYSTYPE* declarator);
    virtual ~KoVarItem();

    // The assembler name; `index` >= 0 adds the element of an array.
    virtual std::string GetAsmName(int32_t index = -1) const;
    virtual std::string GetName() const { return name; }
    // Appends the entry of a uses list.
    virtual void GetUsesText(std::string& text) const;

    // Marks the item used / initialised (the first time, an imported item is
    // queued for its declaration line).
    void SetUsed();
    void SetInitialized();
    // An index list of `n` elements; negative makes an open array.
    void SetDimension(int32_t n);
    bool IsSame(const KoVarItem* other) const;
    bool IsSameDeclaration(const KoVarItem* other) const;
    int32_t GetWordCount() const;
    // -1 for non-constant dimensions, the product otherwise, 0 without list.
    int32_t ElementCount() const;

    static std::string GetIndexText(int32_t n);
    std::string GetDimText() const;
    std::string GetAreaText() const;
    std::string GetTypeText() const;
    // Appends the data or EXTERN line text.
    void GetDeclaration(std::string& text) const;
    // Appends " NOINIT", the INIT list, or nothing.
    void GetInitializer(std::string& text) const;

    bool IsTemporary() const { return (flags & kTemporary) != 0; }
    bool IsUsed() const { return (flags & kUsed) != 0; }
    bool IsInitialized() const { return (flags & kInitialized) != 0; }
    // Sets the name and its hash (only while the item is in no tree).
    void SetName(std::string_view newName);

    KoCompiler* compiler = nullptr;
    std::string name;
    std::string suffix;
    uint32_t typeWord = 0;
    uint32_t storageWord = 0;
    uint32_t areaWord = 0;
    std::unique_ptr<KoDimList> dims;
    std::unique_ptr<KoYYSTYPE> inits;  // chain of initial values
    uint32_t flags = 0;
    std::string file;
    int32_t line = 0;
    uint32_t hash = 0;
    uint64_t serial = 0;  // creation order within the compilation

private:
    void InitFlags();
};

// A parameter or the result of a function.
class KoParamItem : public KoVarItem {
public:
    KoParamItem() {}
    KoParamItem(KoCompiler* compiler, KoFuncItem* function, KoYYSTYPE* declarator);
    KoParamItem(KoCompiler* compiler, KoFuncItem* function, std::string_view name);
    KoParamItem(KoCompiler* compiler, KoFuncItem* function, std::string_view name, uint32_t typeWord,
                uint32_t areaWord, uint32_t storageWord);
    ~KoParamItem() override {}

    // With a function: its assembler name, "." and the parameter's (_f._a).
    std::string GetAsmName(int32_t index = -1) const override;

    KoFuncItem* function = nullptr;
};
