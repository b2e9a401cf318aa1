// The identifier wizard without widgets: its identifier types, the
// identifiers of a type read from the definition file, and the port through
// which it pastes into the active editor.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KoSrcEdt {

// Where the wizard pastes: the main window's paste into the active editor,
// which replaces the selection and leaves the new text selected.
class KoSrcInsertPort {
public:
    virtual ~KoSrcInsertPort() = default;
    // False without an editor or for an empty text.
    virtual bool InsertText(const std::string& text) = 0;
};

// The types in the order the wizard offers them.
const std::vector<std::string>& IdentifierTypes();

// The identifier kind of a type: its section name exactly (Screen 1 ...
// Palette 6); 0 for any other text.
int IdentifierTypeKind(const std::string& type);

// The identifiers of the type's section in file order; none when the
// definition file does not exist or cannot be read (the list then stays as
// it was) or the type is unknown.
std::optional<std::vector<std::string>> IdentifiersOfType(const std::string& defFile,
                                                          const std::string& type);

// Pastes a chosen identifier; an empty one does nothing (false).
bool PasteIdentifier(KoSrcInsertPort& port, const std::string& identifier);

}  // namespace KoSrcEdt
