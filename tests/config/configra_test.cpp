/*
 * Checks how the semaphore directory is taken from CONFIG.RA, first from bytes in memory and then
 * from files in a temporary directory. The bytes come from record(), which puts a length byte and
 * the text at a fixed offset. Reading yields a status and the directory as written, still in DOS
 * spelling, so it has to go through Settings::localPath before it is used on disk.
 */
#include "config/configra.h"

#include <gtest/gtest.h>

#include "config/configreader.h"
#include "platform/file.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace {

// A record of CONFIG.RA with the semaphore directory at its place; the bytes
// around it are filler that must not leak into the text.
std::string record(const std::string& semDir, size_t size = config::kConfigRaRecordSize) {
    std::string bytes(size, '\xA5');
    // A record that ends at or before the offset has no room for the length byte and stays pure
    // filler.
    if (size > config::kRaSemDirOffset) {
        // The length has to fit in one byte, so semDir may hold at most 255 characters.
        bytes[config::kRaSemDirOffset] = static_cast<char>(semDir.size());
        // As many filler bytes go as text comes in, so the size is unchanged as long as the text
        // fits behind the offset.
        bytes.replace(config::kRaSemDirOffset + 1, semDir.size(), semDir);
    }
    return bytes;
}

TEST(RaSemDirFromRecord, ReadsTheLengthPrefixedText) {
    struct Case {
        std::string bytes;
        std::optional<std::string> semDir;
    };
    // An empty text is a valid result and differs from nullopt, which means the record is
    // incomplete, even by one byte. Bytes after the first record are ignored. The length 255 is
    // stored as 0xFF, which would be -1 if read as a signed char.
    const Case cases[] = {
        {record("C:\\RA\\SEM\\"), "C:\\RA\\SEM\\"},
        {record(""), ""},
        {record("C:\\RA\\SEM") + "second record", "C:\\RA\\SEM"},
        {record(std::string(255, 'S')), std::string(255, 'S')},
        {record("C:\\RA\\SEM", config::kConfigRaRecordSize - 1), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(config::raSemDirFromRecord(c.bytes), c.semDir) << c.bytes.size();
}

TEST(ReadConfigRa, ReportsMissingAndShortFiles) {
    TempDir dir;
    EXPECT_EQ(config::readConfigRa(dir.path(), {}).status, config::ConfigRaStatus::missing);
    dir.write("CONFIG.RA", record("C:\\RA\\SEM\\", 3000));
    EXPECT_EQ(config::readConfigRa(dir.path(), {}).status, config::ConfigRaStatus::tooShort);
    // A file of no bytes exists, so it counts as too short and not as missing.
    dir.write("CONFIG.RA", "");
    EXPECT_EQ(config::readConfigRa(dir.path(), {}).status, config::ConfigRaStatus::tooShort);
}

TEST(ReadConfigRa, EmptySemaphoreDirectoryIsTheRaDirectory) {
    TempDir dir;
    dir.write("config.ra", record(""));
    const auto ra = config::readConfigRa(dir.path(), {});
    EXPECT_EQ(ra.status, config::ConfigRaStatus::ok);
    EXPECT_EQ(ra.raSemDir, dir.path());
}

TEST(ReadConfigRa, DosPathsAreFoundThroughTheDriveMap) {
    TempDir dir;
    // As the DOS program left it: upper-case names under the mapped drive.
    dir.write("RA/CONFIG.RA", record("c:\\ra\\sem"));
    dir.write("RA/SEM/RABUSY.1", "");
    std::string drive = dir.path();
    // The path ends in a separator, which is taken off so that DOSDRIVE names the bare directory.
    drive.pop_back();
    const config::Settings settings =
        config::parseConfig({"DOSDRIVE C: " + drive}, platform::LocalDateTime{}, "/bin/sh");

    const auto ra = config::readConfigRa("C:\\RA\\", settings.driveMap);
    ASSERT_EQ(ra.status, config::ConfigRaStatus::ok);
    EXPECT_EQ(ra.raSemDir, "c:\\ra\\sem/");  // kept as written, separator added
    // Mapping replaces the drive and turns backslashes round but keeps the case: "c:\ra\sem/"
    // becomes "ra/sem/" below the directory, although the disk has "RA/SEM". Matching the case is
    // left to the platform calls below.
    const std::string local = settings.localPath(ra.raSemDir);
    EXPECT_EQ(local, dir.path() + "ra/sem/");
    EXPECT_EQ(platform::resolveExisting(local + "rabusy.1"), dir.path() + "RA/SEM/RABUSY.1");
    EXPECT_TRUE(platform::isDirectory(local));

    // Without the mapping the DOS path is simply not found.
    EXPECT_EQ(config::readConfigRa("C:\\RA\\", {}).status, config::ConfigRaStatus::missing);
}

TEST(ReadConfigRa, SemaphoreDirectoryWithANulTouchesNothingOfItsPrefix) {
    TempDir dir;
    const std::string victim = dir.write("victim", "precious");
    // The NUL is added as a counted string because a literal would end there.
    dir.write("CONFIG.RA", record(victim + std::string(1, '\0') + "junk"));
    const auto ra = config::readConfigRa(dir.path(), {});
    // Reading accepts the NUL, so the refusal has to come from each file call below.
    ASSERT_EQ(ra.status, config::ConfigRaStatus::ok);
    // The semaphore file as the fake node would create, test and delete it.
    const std::string busy = ra.raSemDir + "RABUSY.3";
    platform::File file;
    // A system call given this path as a C string would stop at the NUL and reach the victim file
    // itself.
    EXPECT_FALSE(file.open(busy, platform::OpenMode::Write));
    EXPECT_FALSE(platform::replaceFile(busy, "busy"));
    EXPECT_FALSE(platform::exists(busy));
    EXPECT_FALSE(platform::removeFile(busy));
    EXPECT_EQ(TempDir::read(victim), "precious");
}

}  // namespace
