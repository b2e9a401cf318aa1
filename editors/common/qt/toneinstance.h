// The single-instance guard every editor starts with: one running instance
// per editor and project directory. The key comes from the "-def=" value or
// the last file argument (koeditorstart.h); the application title
// (koqtui.h) gets the key text appended, and the title (which differs
// between editors of one prefix) together with the key decides which
// running instance a second start meets. File names of the command line are
// made absolute against this process's folder before anything uses or
// hands them over.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "components/kostringlist.h"
#include "components/qt/kooneinstance.h"
#include "editors/common/koeditorstart.h"
#include "support/koexport.h"

class QCoreApplication;

class KO_EXPORT TOneInstance {
public:
    // The guard for the editor with instance prefix `prefix`; the option name
    // "def" reads the key from the command line (an empty one makes the
    // prefix the key). `args` is the command line (none given: the
    // program's own).
    TOneInstance(const std::string& prefix, const std::string& optionName, QCoreApplication* application,
                 std::optional<Kovra::KoStringList> args = std::nullopt);
    // Stops taking hand-overs.
    ~TOneInstance();
    TOneInstance(const TOneInstance&) = delete;
    TOneInstance& operator=(const TOneInstance&) = delete;

    // Makes the title (SetTitle's, else the application title as it
    // stands) with " - " and the key text the application title, then:
    // true when this process is to run (no instance of this title and key
    // runs, or it went away before it answered, or there was nothing to hand
    // over); false when a running instance holds the key: it took the
    // command line over and came to the front (HandedOver), or it did not,
    // and the program ends without a main window either way. Without an
    // application: true.
    bool IsFirstInstance();
    // After IsFirstInstance: true when the running instance took the command line.
    bool HandedOver() const;
    // The editor's title, before the key text is appended.
    void SetTitle(const QString& title) { title_ = title; }

    // The main window's command-line handler; hand-overs run through it with
    // source 0, and its answer goes back to the waiting second start.
    void SetCmdLineHandler(Kovra::KoCmdLineHandler handler);
    // How long a second start waits for the answer.
    void SetHandOverTimeout(int milliseconds);

    const std::string& Key() const { return key_.key; }
    const std::string& KeyText() const { return key_.keyText; }
    // The command line this start was given, file names made absolute.
    const Kovra::KoStringList& Arguments() const { return args_; }
    // True while this process takes hand-overs.
    bool Listening() const { return guard_->Listening(); }

private:
    QCoreApplication* application_;
    Kovra::KoStringList args_;
    KoInstanceKey key_;
    std::optional<QString> title_;
    std::unique_ptr<Kovra::KoOneInstance> guard_;
};
