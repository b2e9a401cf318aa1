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
constexpr KoVarEdt::KOVARTYPE kBcd1 = 0x0;
constexpr KoVarEdt::KOVARTYPE kBcd2 = 0x1;
constexpr KoVarEdt::KOVARTYPE kBina = 0x4;
constexpr KoVarEdt::KOVARTYPE kBinb = 0x5;

// The texts of a tree in tree order, each indented by a blank per ancestor.
inline std::string Shape(const KoVarEdt::KoVarTree& tree) {
    std::string out;
    tree.ForEach([&](KoVarEdt::KoVarNode* n) {
        for (KoVarEdt::KoVarNode* p = n->GetParent(); p; p = p->GetParent())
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
        root = doc.Groups().Add(nullptr, "plant.prj", KoVarEdt::kNodeProject);
    }

    KoVarEdt::KoVariableTable& table() { return doc.GetVariableTable(); }
    std::string VarFile() const { return dir / "plant.kvf"; }

    // A group under the project.
    KoVarEdt::KoVarNode* Group(const std::string& name) {
        return doc.Groups().Add(root, name, KoVarEdt::kNodeGroup);
    }

    // A variable of the type at the data word, added to the table and as
    // the last node of the group.
    KoVarEdt::KoVariable* Add(KoVarEdt::KoVarNode* group, const std::string& name, KoVarEdt::KOVARTYPE type,
                           int32_t dataWord, int32_t id = -1) {
        auto v = std::make_unique<KoVarEdt::KoVariable>();
        v->SetId(id);
        v->SetType(type);
        v->SetName(name);
        v->SetDataWord(dataWord, false);
        KoVarEdt::KoVariable* added = table().AddVariable(std::move(v));
        if (added && group) doc.Groups().Add(group, name, KoVarEdt::kNodeVariable)->SetVariable(added);
        return added;
    }

    // A text-list node of the list id under the group "Lists" of the Texts
    // tree (both made when missing).
    KoVarEdt::KoVarNode* TextList(const std::string& name, int listId) {
        KoVarEdt::KoVarTree& texts = doc.Texts();
        if (!texts.FirstNode()) texts.Add(nullptr, "plant.prj", KoVarEdt::kNodeProject);
        KoVarEdt::KoVarNode* root = texts.FirstNode();
        KoVarEdt::KoVarNode* group = root->FirstChild();
        if (!group) group = texts.Add(root, "Lists", KoVarEdt::kNodeGroup);
        KoVarEdt::KoVarNode* node = texts.Add(group, name, KoVarEdt::kNodeTextList);
        node->SetListId(listId);
        return node;
    }

    // Writes the [Variable] keys and every variable of the Groups tree.
    void Save() {
        KoMemIniFile ini(VarFile());
        ini.EraseSection("Variable");
        ASSERT_TRUE(table().WriteIni(&ini));
        doc.Groups().ForEach([&](KoVarEdt::KoVarNode* n) {
            if (n->GetKind() == KoVarEdt::kNodeVariable && n->GetVariable()) {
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
        root = doc.Groups().Add(nullptr, "plant.prj", KoVarEdt::kNodeProject);
        KoVarEdt::KoVarNode* group = Group("G");
        KoMemIniFile ini(VarFile());
        table().ReadIni(&ini);
        Kovra::KoStringList keys;
        ini.ReadSection("Variable", &keys);
        for (const auto& key : keys) {
            auto v = std::make_unique<KoVarEdt::KoVariable>();
            if (!v->ReadIni(&ini, key.text)) continue;
            const std::string name = v->GetName();
            if (KoVarEdt::KoVariable* added = table().AddVariable(std::move(v)))
                doc.Groups().Add(group, name, KoVarEdt::kNodeVariable)->SetVariable(added);
        }
    }

    KoTempDir dir;
    TestVarView view;
    KoVarEdt::KoVarDocument doc{&view};
    KoVarEdt::KoVarNode* root = nullptr;
};

}  // namespace kotest
