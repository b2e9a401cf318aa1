// A write that fails as on a full disk, for any user: while the guard lives,
// no file of the test's process grows beyond `bytes` (the write answers
// EFBIG, and SIGXFSZ is ignored).
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace kotest {

class KoFileSizeLimit {
public:
    explicit KoFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous_);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~KoFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        sigaction(SIGXFSZ, &previous_, nullptr);
    }
    KoFileSizeLimit(const KoFileSizeLimit&) = delete;
    KoFileSizeLimit& operator=(const KoFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    struct sigaction previous_ {};
};

}  // namespace kotest
