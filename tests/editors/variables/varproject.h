// A small project for the variable model's tests: a document over a
// temporary folder with its Groups tree, variables added with their nodes,
// and the variable sections saved to and read back from the variable file
// the plain way (each variable's own ReadIni and WriteIni).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editors/common/koinifile.h"
#include "editors/variables/model/kovardocument.h"
#include "editors/variables/model/kovariable.h"
#include "editors/variables/model/kovariabletable.h"
#include "tests/editors/variables/testvarview.h"
#include "tests/kit/tempdir.h"

namespace kotest {

// Type codes the tests use.
constexpr Kovra::KOVARTYPE kBcd1 = 0x0;
constexpr Kovra::KOVARTYPE kBcd2 = 0x1;
constexpr Kovra::KOVARTYPE kBina = 0x4;
constexpr Kovra::KOVARTYPE kBinb = 0x5;

// The texts of a tree in tree order, each indented by a blank per ancestor.
inline std::string Shape(const Kovra::KoVarTree& tree) {
    std::string out;
    tree.ForEach([&](Kovra::KoVarNode* n) {
        for (Kovra::KoVarNode* p = n->GetParent(); p; p = p->GetParent())
            out += ' ';
        out += n->GetText() + "|";
    });
    return out;
}

// The keys of a section as "name=value" joined by "|".
inline std::string SectionText(const KoMemIniFile& ini, const std::string& section) {
    Kovra::KoStringList lines;
    ini.ReadSectionValues(section, &lines);
    std::string out;
    for (const auto& line : lines)
        out += (out.empty() ? "" : "|") + line.text;
    return out;
}

struct VarProject {
    explicit VarProject(int terminalClass = 16) {
        doc.SetVarFileName(dir / "plant.kvf");
        doc.SetTerminalClass(terminalClass);
        root = doc.Groups().Add(nullptr, "plant.prj", Kovra::kNodeProject);
    }

    Kovra::KoVariableTable& table() { return doc.GetVariableTable(); }
    std::string VarFile() const { return dir / "plant.kvf"; }

    // A group under the project.
    Kovra::KoVarNode* Group(const std::string& name) {
        return doc.Groups().Add(root, name, Kovra::kNodeGroup);
    }

    // A variable of the type at the data word, added to the table and as
    // the last node of the group.
    Kovra::KoVariable* Add(Kovra::KoVarNode* group, const std::string& name, Kovra::KOVARTYPE type,
                           int32_t dataWord, int32_t id = -1) {
        auto v = std::make_unique<Kovra::KoVariable>();
        v->SetId(id);
        v->SetType(type);
        v->SetName(name);
        v->SetDataWord(dataWord, false);
        Kovra::KoVariable* added = table().AddVariable(std::move(v));
        if (added && group) doc.Groups().Add(group, name, Kovra::kNodeVariable)->SetVariable(added);
        return added;
    }

    // A text-list node of the list id under the group "Lists" of the Texts
    // tree (both made when missing).
    Kovra::KoVarNode* TextList(const std::string& name, int listId) {
        Kovra::KoVarTree& texts = doc.Texts();
        if (!texts.FirstNode()) texts.Add(nullptr, "plant.prj", Kovra::kNodeProject);
        Kovra::KoVarNode* root = texts.FirstNode();
        Kovra::KoVarNode* group = root->FirstChild();
        if (!group) group = texts.Add(root, "Lists", Kovra::kNodeGroup);
        Kovra::KoVarNode* node = texts.Add(group, name, Kovra::kNodeTextList);
        node->SetListId(listId);
        return node;
    }

    // Writes the [Variable] keys and every variable of the Groups tree.
    void Save() {
        KoMemIniFile ini(VarFile());
        ini.EraseSection("Variable");
        ASSERT_TRUE(table().WriteIni(&ini));
        doc.Groups().ForEach([&](Kovra::KoVarNode* n) {
            if (n->GetKind() == Kovra::kNodeVariable && n->GetVariable()) {
                EXPECT_TRUE(n->GetVariable()->WriteIni(&ini)) << n->GetText();
            }
        });
        ASSERT_TRUE(ini.UpdateFile());
    }

    // Empties the project and reads every variable of [Variable] back into
    // one group "G".
    void Reload() {
        doc.ClearUndo(false);
        doc.Groups().Clear();
        table().Clear();
        root = doc.Groups().Add(nullptr, "plant.prj", Kovra::kNodeProject);
        Kovra::KoVarNode* group = Group("G");
        KoMemIniFile ini(VarFile());
        table().ReadIni(&ini);
        Kovra::KoStringList keys;
        ini.ReadSection("Variable", &keys);
        for (const auto& key : keys) {
            auto v = std::make_unique<Kovra::KoVariable>();
            if (!v->ReadIni(&ini, key.text)) continue;
            const std::string name = v->GetName();
            if (Kovra::KoVariable* added = table().AddVariable(std::move(v)))
                doc.Groups().Add(group, name, Kovra::kNodeVariable)->SetVariable(added);
        }
    }

    KoTempDir dir;
    TestVarView view;
    Kovra::KoVarDocument doc{&view};
    Kovra::KoVarNode* root = nullptr;
};

}  // namespace kotest
