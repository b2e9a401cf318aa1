/*
 * Writes the framing of text reports: the header that describes one source file between two rules,
 * the rule line itself and the closing end marker. The header queries the file once, and when the
 * query is not valid it shows placeholder text in place of the times and the size.
 */
#include "toolchain/link/reportheader.h"

#include <string>

#include "support/filestatus.h"
#include "support/koclock.h"

const char kKoCopyright[] = "Copyright (c) KOVRA Velmor GmbH. All rights reserved.";
const char kKoToolVersion[] = "2.70";
const char kKoNoFileTime[] = "--/--/---- --:--:--";
const char kKoNoFileSize[] = "-";

namespace {

constexpr int kRuleWidth = 96;

}  // namespace

std::ostream& WriteReportHeader(std::ostream& out, const char* tool, const char* file) {
    const KoFileStatus st = KoFileStatus::Query(file);
    WriteReportRule(out);
    out << kKoCopyright << '\n';
    out << '\n';
    out << "TOOL      : " << (tool ? tool : "") << " V" << kKoToolVersion << '\n';
    out << "SOURCEFILE: " << st.fullPath << '\n';
    if (st.valid) {
        out << "            CreateTime: " << KoFormatDateTime(st.createTime) << '\n';
        out << "            ModifyTime: " << KoFormatDateTime(st.modifyTime) << '\n';
        out << "            Size      : " << std::to_string(st.size) << '\n';
    } else {
        out << "            CreateTime: " << kKoNoFileTime << '\n';
        out << "            ModifyTime: " << kKoNoFileTime << '\n';
        out << "            Size      : " << kKoNoFileSize << '\n';
    }
    out << "BUILD     : " << KoFormatDateTime(KoNow()) << '\n';
    WriteReportRule(out);
    // Two empty lines separate the header's closing rule from the report body.
    out << '\n' << '\n';
    return out;
}

std::ostream& WriteReportRule(std::ostream& out) {
    // width(0) both returns the old width and clears it, so the dashes are written unpadded; the
    // old width and fill are restored after the line.
    const std::streamsize width = out.width(0);
    const char fill = out.fill();
    out << std::string(kRuleWidth, '-') << '\n';
    out.fill(fill);
    out.width(width);
    return out;
}

std::ostream& WriteReportEnd(std::ostream& out) {
    out << '\n' << "/* EOF */" << '\n';
    return out;
}
