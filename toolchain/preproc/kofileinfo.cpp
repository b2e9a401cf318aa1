#include "toolchain/preproc/kofileinfo.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>

#include "support/koclock.h"

std::unique_ptr<KoFileInfo> KoFileInfo::FromFile(const std::string& name) {
    struct statx sx {};
    if (statx(AT_FDCWD, name.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return nullptr;
    auto info = std::make_unique<KoFileInfo>();
    info->modifyTime = sx.stx_mtime.tv_sec;
    info->accessTime = sx.stx_atime.tv_sec;
    info->createTime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : info->modifyTime;
    info->size = sx.stx_size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sx.stx_size);
    info->attribute = kArchive;
    if (!(sx.stx_mode & S_IWUSR)) info->attribute |= kReadOnly;
    // The full name is kept to the 259 characters of the record's field.
    info->fullName = name.substr(0, 259);
    return info;
}

std::string KoFileInfo::CsmLine() const {
    std::string out = fullName + "=";
    for (std::time_t t : {createTime, modifyTime, accessTime}) {
        out += '"';
        out += KoFormatDateTime(t);
        out += "\",";
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRId32 ",%" PRIu32, size, attribute);
    out += buf;
    return out;
}

std::string KoFileInfo::Key() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%020lld %011" PRId32, static_cast<long long>(modifyTime), size);
    std::string key = fullName;
    key += '\0';
    key += buf;
    return key;
}
