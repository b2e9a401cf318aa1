/*
 * Builds a file's record for the checksum list from the file's status, formats it as one list
 * line, and derives the key that orders records.
 */
#include "toolchain/preproc/kofileinfo.h"

#include <cstdint>

#include "support/filestatus.h"
#include "support/koclock.h"
#include "support/koformat.h"

std::unique_ptr<KoFileInfo> KoFileInfo::FromFile(const std::string& name) {
    const KoFileStatus st = KoFileStatus::Query(name.c_str());
    if (!st.valid) return nullptr;
    auto info = std::make_unique<KoFileInfo>();
    info->modifyTime = st.modifyTime;
    info->accessTime = st.accessTime;
    info->createTime = st.createTime;
    // A size beyond the int32 range is clamped, so a 3 GB file records 2147483647.
    info->size = st.size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(st.size);
    // Every record has the archive bit; a read-only file gets 0x21.
    info->attribute = kArchive;
    if (st.readOnly) info->attribute |= kReadOnly;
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
    out += KoDec(size);
    out += ',';
    out += KoDec(attribute);
    return out;
}

std::string KoFileInfo::Key() const {
    std::string key = fullName;
    // The NUL sorts below every other character, so a name that is a prefix of another orders
    // first.
    key += '\0';
    key += KoDec(modifyTime, 20, '0');
    key += ' ';
    key += KoDec(size, 11, '0');
    return key;
}
