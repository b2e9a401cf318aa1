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
//
// The stack sizes, the nesting and the sign counts are counted once per path,
// but each item is walked once per pass: what its references add below it is
// kept after its first walk and added again at every later reference. The
// reference tree lists every path as long as the repeated parts stay within
// a budget; beyond it a repeated item's line ends with " (see above)" and its
// references are not listed again.
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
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
    // How much repeated reference-tree text the walk writes at most, counted
    // as lines plus their depths (one per "   |").
    static constexpr uint64_t kMaxTreeRepeat = uint64_t{1} << 20;

private:
    // What the walk below an item adds: sums per path, the deepest nesting
    // below it, and the reference-tree lines it writes.
    struct Reach {
        uint64_t localData = 0;
        uint64_t parameterData = 0;
        uint64_t signs = 0;
        uint64_t singleSignFrames = 0;
        uint64_t treeLines = 0;
        uint64_t treeDepths = 0;  // sum of the lines' depths below the item
        uint32_t depth = 0;
        void Add(const Reach& below, uint32_t levels);
    };

    void Run();
    // Fills the variable-file table from the variable file's [Variable] section.
    void InitVarFileTable();
    // Opens the cross reference, the scratch file and the image.
    void OpenFiles();
    void Pass(bool secondPass, size_t count);
    // Walks one top-level item.
    void WalkTop(KoLinkItem& item, bool secondPass);
    // Resolves and writes one item and what it reaches.
    Reach Fixup(KoLinkItem* item, bool secondPass);
    // What a reference to `target` at the current nesting adds, when it is
    // known from an earlier walk in this pass and need not be walked again;
    // `repeat` tells whether its tree lines are left out.
    const Reach* Known(const KoLinkItem& target, bool& repeat) const;
    void Patch(std::vector<uint8_t>& data, const KoLinkItem& item, const KoFixupItem& fixup,
               KoLinkItem& target);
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
    std::ostream* tree_ = nullptr;                          // the cross reference, while the tree is wanted
    std::unordered_set<const KoLinkItem*> path_;            // the items the walk is inside of
    std::unordered_map<const KoLinkItem*, Reach> reached_;  // items walked in this pass
    uint64_t treeRepeat_ = 0;                               // repeated tree text written so far
    uint32_t replaying_ = 0;                                // inside a walk that the tree lists again
};
