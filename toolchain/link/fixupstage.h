// The last step of a link: the items are walked from the screens, messages,
// variables, character sets, palettes and (16-bit) text lists; each item's
// data is read back from the scratch file, its fixups are patched with the
// identifiers, addresses and program numbers of the items they name, the
// walk follows the references on, and every item reached that is meant for
// the image goes to the image writer. Tasks and procedures get their program
// numbers on the way (tasks also their [Task] key), module variables their
// identifiers (and their Index in the variable file); the start-up code, the
// configuration, the cross reference and the [Info] keys follow.
//
// Fixup locations and their patches (the field lies at the item's comment
// header length plus the fixup's position; Id, address and number are the
// referenced item's):
//
//   "c2"  the Id, high byte first            "d2"  address + Off, 16 bits, high byte first
//   "c1"  the Id's high byte                 "d4"  the same two bytes; the two behind stay
//   "p2"  the program number, 16 bits        "d1"  the high byte of address + Off
//   "XX"  nothing                            other locations: 9007
//
// A fixup of reference kind 'I' marks the item used without walking into it.
// A reference back into an item that the walk is inside of is 9007
// "(recursive reference)", so that a cycle cannot walk without end.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

class KoImageWriter;
class KoLinkItem;
class KoLinkRun;
class KoOutputFile;
struct KoFixupItem;

class KoFixupStage {
public:
    explicit KoFixupStage(KoLinkRun& run);
    ~KoFixupStage();
    KoFixupStage(const KoFixupStage&) = delete;
    KoFixupStage& operator=(const KoFixupStage&) = delete;

    // Writes the image, the cross-reference file and the definition file's
    // keys (FixupItems). On any failure the image and the cross reference go
    // to their backup names and the old files stay as they were.
    void FixupItems();

    // The deepest the walk follows references.
    static constexpr uint32_t kMaxNesting = 2048;

private:
    void Run();
    // Fills the variable-file table from the variable file's [Variable] section.
    void InitVarFileTable();
    // Opens the cross reference, the scratch file and the image.
    void OpenFiles();
    void Pass(bool secondPass, size_t count);
    // Walks one top-level item.
    void WalkTop(KoLinkItem& item, bool secondPass);
    // Resolves and writes one item and what it reaches.
    void Fixup(KoLinkItem* item, bool secondPass);
    void Patch(std::vector<uint8_t>& data, const KoLinkItem& item, const KoFixupItem& fixup, KoLinkItem& target);
    void WriteItem(KoLinkItem& item, std::vector<uint8_t>& data);
    // Gives a task or procedure the next program number; a task also gets its
    // [Task] key.
    void NumberProgram(KoLinkItem& item);
    // Gives a module's variable the next identifier and its Index.
    void NumberVariable(KoLinkItem& item);
    // The end of the image: 8-bit sum, or the 16-bit blocks used and size.
    void FinishImage(std::string& image);
    void WriteInfoKeys();
    // Writes what was made so far to the outputs' backup names.
    void FailOutputs();

    KoLinkRun& run_;
    std::ostringstream image_;
    std::unique_ptr<KoImageWriter> writer_;
    std::unique_ptr<KoOutputFile> imageFile_;
    std::unique_ptr<KoOutputFile> crossReference_;
    std::ostream* tree_ = nullptr;                    // the cross reference, while the tree is wanted
    std::unordered_set<const KoLinkItem*> path_;      // the items the walk is inside of
};
