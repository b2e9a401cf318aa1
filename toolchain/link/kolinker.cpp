/*
 * Forwards each link step to a stage object built over the one KoLinkRun that run_ owns, so all
 * state shared between steps (reporter, list paths, switches, layout) lives in the run and not in
 * the stages. Each step builds its stage afresh and drops it when the call returns.
 */
#include "toolchain/link/kolinker.h"

#include "support/koreporter.h"
#include "toolchain/link/datalayout.h"
#include "toolchain/link/firmware.h"
#include "toolchain/link/fixupstage.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkrun.h"
#include "toolchain/link/modulereader.h"

KoLinker::KoLinker(const char* linkerList, const char* assemblerList)
    : run_(std::make_unique<KoLinkRun>(linkerList, assemblerList)) {}

KoLinker::~KoLinker() = default;

void KoLinker::Link(const char* bin, const char* def, const char* crf, bool useDefinitionFile, bool target16,
                    bool crossReference, bool referenceTree, bool comments) {
    run_->Start(bin, def, crf, useDefinitionFile, target16, crossReference, referenceTree, comments);
}

void KoLinker::ReadModule(const char* path) {
    // The reader is a temporary, so anything learned from one module that later modules need must
    // be kept in the run.
    KoModuleReader(*run_).Read(path);
}

void KoLinker::CalculateData() {
    KoDataLayout(*run_).CalculateData();
}

void KoLinker::FixupItems() {
    KoFixupStage(*run_).FixupItems();
}

void KoLinker::ReadFirmware(const char* firmwareFile) {
    KoReadFirmware(*run_, firmwareFile);
}

void KoLinker::BuildCmdFiles() {
    run_->BuildCmdFiles();
}

void KoLinker::Error(KoLinker*, uint16_t code, const char* extra, const char* file) {
    // Null extra text or file name is passed on as an empty string.
    KoLinkFail(code, extra ? extra : "", file ? file : "");
}

void KoLinker::Warning(KoLinker* linker, uint16_t code, const char* extra, const char* file) {
    KoReporter own;
    // Without a linker, a local reporter takes the warning, so it is counted in no run.
    KoReporter& reporter = linker ? linker->run_->reporter : own;
    reporter.SetDisplayName(file ? file : "");
    reporter.Warning(-1, -1, code, extra);
}

const std::string& KoLinker::LinkerList() const {
    return run_->linkerList;
}

const std::string& KoLinker::AssemblerList() const {
    return run_->assemblerList;
}

bool KoLinker::Target16() const {
    return run_->target16;
}

uint32_t KoLinker::DataBlockCapacity() const {
    return run_->dataBlockCapacity;
}
