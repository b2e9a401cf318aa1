// The code-template record of a source window: which template made a task
// block, with the values of its parameters. The code assistant fills it; the
// placeholder expansion reads it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace KoSrcEdt {

struct KoTemplate {
    std::vector<std::string> params;  // value of parameter 1, 2, ... in order
    bool valid = false;               // the record describes a template whose code is known
    std::string templateFile;         // file name of the code template, no folder
    std::string task;                 // task name without the leading "_"
    std::string comment;
    std::string code;  // the task's code, with placeholders

    void Assign(const KoTemplate& other) { *this = other; }
    void Clear() { *this = KoTemplate(); }
    // Value i counted from 0; empty when there is none.
    std::string GetParam(size_t i) const { return i < params.size() ? params[i] : std::string(); }
    // Inserts a value at position i (at the end when i is past it).
    void InsertParam(size_t i, const std::string& value) {
        params.insert(params.begin() + static_cast<std::ptrdiff_t>(std::min(i, params.size())), value);
    }
};

}  // namespace KoSrcEdt
