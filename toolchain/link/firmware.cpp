/*
 * Builds a firmware image: the firmware file is opened only when it is a regular file, an image
 * path naming that same file is refused, and the writer puts a start block, the file's 1024-byte
 * parts each with its offset, and a stop block into the output. The output is committed only once
 * the whole file was read and written; before any failure after opening it is marked failed.
 */
#include "toolchain/link/firmware.h"

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/filestatus.h"
#include "support/koerror.h"
#include "support/messages.h"
#include "support/textfile.h"
#include "toolchain/link/imagewriter.h"
#include "toolchain/link/linkerror.h"
#include "toolchain/link/linkoutput.h"
#include "toolchain/link/linkrun.h"

namespace {

constexpr char kOperation[] = "ReadFirmware";
constexpr size_t kPartSize = 1024;
constexpr uint16_t kFirmwareNumber = 1;

}  // namespace

void KoReadFirmware(KoLinkRun& run, const char* firmwareFile) {
    const std::string firmware = firmwareFile ? firmwareFile : "";
    const std::string path = KoResolvePath(firmware);
    struct stat st {};
    std::ifstream in;
    // A missing path or a directory leaves the stream closed and so fails with "cannot open".
    if (!firmware.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        in.open(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) KoLinkFail(kMsgLinkCannotOpen, kOperation, firmware);
    // The image never takes the place of the file it is made from.
    if (KoSameFile(run.imageFile, firmware)) KoLinkFail(kMsgLinkCannotOpen, kOperation, run.imageFile);
    std::unique_ptr<KoOutputFile> image = KoOpenLinkOutput(run.imageFile);
    if (!image) KoLinkFail(kMsgLinkCannotOpen, kOperation, run.imageFile);

    std::vector<char> buffer(kPartSize);
    // Without the definition file the start block gets an empty key.
    const std::string key = run.useDefinitionFile ? run.definitionFile.FirmwareKey() : std::string();
    try {
        KoImageWriter writer(run, image->Stream());
        writer.WriteFirmwareStart(kFirmwareNumber, key.c_str());
        // tellg before each read gives the part's offset: a 2500-byte file goes out as 1024 bytes
        // at 0, 1024 at 1024 and 452 at 2048. The short last read sets eof and ends the loop.
        while (in.good()) {
            const std::streamoff position = in.tellg();
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize count = in.gcount();
            if (count > 0)
                writer.WriteFirmware(static_cast<uint32_t>(position),
                                     reinterpret_cast<const uint8_t*>(buffer.data()),
                                     static_cast<uint32_t>(count));
        }
        writer.WriteStop();
    } catch (const KoError& e) {
        image->Fail();
        KoLinkFail(0, e.what(), firmware);
    }
    // A firmware file that could not be read to its end gives no image.
    if (!in.eof()) {
        image->Fail();
        KoLinkFail(kMsgLinkFileAccess, kOperation, firmware);
    }
    // Only a successful commit finishes the image; otherwise it is marked failed and the link
    // stops.
    if (!image->Commit()) {
        image->Fail();
        KoLinkFail(kMsgLinkCannotOpen, kOperation, run.imageFile);
    }
}
