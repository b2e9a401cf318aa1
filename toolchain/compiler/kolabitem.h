// Labels with the jump nodes that target them, and the entries of the jump
// stack that hold the four labels of a statement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KoCompiler;
class KoYYSTYPE;

class KoLabItem {
public:
    static constexpr uint32_t kDefined = 0x01;
    static constexpr uint32_t kGenerated = 0x02;
    static constexpr uint32_t kInlineAsm = 0x04;

    KoLabItem() {}
    KoLabItem(KoCompiler* compiler, std::string_view name, bool generated);
    // From an identifier node: its compiler and name (empty for other kinds).
    explicit KoLabItem(const KoYYSTYPE* node);
    KoLabItem(const KoLabItem&) = delete;
    KoLabItem& operator=(const KoLabItem&) = delete;
    // Unbinds every node that still points to the label.
    ~KoLabItem();

    // A new generated label "@L" + n from the compilation's label counter.
    static std::unique_ptr<KoLabItem> NewGenerated(KoCompiler* compiler);
    // Turns every jump to `from` into a jump to `to`; false for one label.
    static bool MoveJumps(KoLabItem* from, KoLabItem* to);

    // Makes `node` a jump to this label and counts it among its jumps.
    void AddJump(KoYYSTYPE* node);
    bool HasJumps() const;
    size_t JumpCount() const;

    bool IsDefined() const { return (flags & kDefined) != 0; }
    bool IsGenerated() const { return (flags & kGenerated) != 0; }
    void SetName(std::string_view newName);

    KoCompiler* compiler = nullptr;
    std::string name;
    uint32_t hash = 0;
    std::string suffix;
    uint32_t flags = 0;
    int32_t number = -1;  // number of a generated label

private:
    friend class KoYYSTYPE;
    void Bind(KoYYSTYPE* node);
    void Unbind(KoYYSTYPE* node);
    std::vector<KoYYSTYPE*> nodes_;  // every node bound to the label, not owned
};

// One entry of the jump stack: the statement kind and its four labels.
class KoJump {
public:
    explicit KoJump(KoCompiler* compiler, int32_t kind = 0) : compiler(compiler), kind(kind) {}

    KoCompiler* compiler = nullptr;
    int32_t kind = 0;
    KoLabItem* labels[4] = {nullptr, nullptr, nullptr, nullptr};  // not owned
};
