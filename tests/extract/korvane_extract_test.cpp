// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract run as a script would run it: exit status, stdout, stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cstdlib>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "test_folder.h"

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

// The user's configuration folder for the run: user-config/korvane in the test's folder.
std::filesystem::path UserConfig(const TestFolder& folder)
{
#ifdef _WIN32
    return folder.path() / "user-config" / "Korvane";
#else
    return folder.path() / "user-config" / "korvane";
#endif
}

// `shellPrefix` runs before the program in the same shell, to set limits;
// `program` is the korvane-extract to run.
Outcome Extract(const TestFolder& folder, const std::string& args, const std::string& shellPrefix = "",
                const std::filesystem::path& program = KORVANE_EXTRACT)
{
    // Never the settings of whoever runs the tests.
#ifdef _WIN32
    _putenv_s("APPDATA", (folder.path() / "user-config").string().c_str());
#else
    setenv("XDG_CONFIG_HOME", (folder.path() / "user-config").c_str(), 1);
#endif
    const auto out = folder.path() / "stdout", err = folder.path() / "stderr";
    const std::string command = shellPrefix + program.string() + " " + args + " >" + out.string() + " 2>"
                                + err.string();
    const int raw = std::system(command.c_str());
#ifdef _WIN32
    const int status = raw;
#else
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    return {status, folder.Read("stdout"), folder.Read("stderr")};
}

const std::string kReport =
    "VOLUME REPORT\r\n"
    "  -1.000 >   0.000      45.0     12.3\r\n"
    "   0.000 >   1.000       5.5      0.0\r\n"
    "TOTAL                   50.5     12.3\r\n";

}  // namespace

TEST(KorvaneExtract, CutsTheReportAtTheGivenEnds)
{
    TestFolder folder;
    folder.Write("r.txt", kReport);
    const Outcome run = Extract(folder, "--end1 19 --end2 29 " + (folder.path() / "r.txt").string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n"
              "-1.000\t0.000\t45.0\t12.3\n"
              "0.000\t1.000\t5.5\t0.0\n");
    EXPECT_EQ(run.err, "");
}

TEST(KorvaneExtract, VolumeTableAndLfReports)
{
    TestFolder folder;
    std::string lf = kReport;
    std::erase(lf, '\r');
    folder.Write("r.txt", lf);
    const Outcome run = Extract(folder, "--volume --end1 19 --end2 29 " + (folder.path() / "r.txt").string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Depth\tVolume\n-1.000\t0.0\n0.000\t45.0\n");
}

TEST(KorvaneExtract, CsvQuotesOnlyWhereNeeded)
{
    TestFolder folder;
    folder.Write("r.txt", "1 > 2  a,b  \"q\"\r\n");
    const Outcome run = Extract(folder, "--csv --end1 5 --end2 10 " + (folder.path() / "r.txt").string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Initial Depth,End Depth,Cut Volume,Fill Volume\n1,2,\"a,b\",\"\"\"q\"\"\"\n");
}

TEST(KorvaneExtract, ColumnEndsFromTheSettingsFile)
{
    TestFolder folder;
    folder.Write("r.txt", kReport);
    const auto report = (folder.path() / "r.txt").string();
    folder.Write("s.ini", "\"[ TextCol_1 ]\"\r\n19\r\n\"[ TextCol_2 ]\"\r\n29\r\n");
    const std::string settings = "--settings " + (folder.path() / "s.ini").string() + " ";

    Outcome run = Extract(folder, settings + report);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("-1.000\t0.000\t45.0\t12.3\n"), std::string::npos) << run.out;

    // A given end wins over the file's.
    run = Extract(folder, settings + "--end2 25 " + report);
    EXPECT_NE(run.out.find("-1.000\t0.000\t4\t5.0     12.3\n"), std::string::npos) << run.out;

    // An end the file does not hold is 0, as in the window.
    folder.Write("s.ini", "\"[ TextCol_2 ]\"\r\n29\r\n");
    run = Extract(folder, settings + report);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\t\t'-1.000 >   0.000      45.0\t12.3\n"), std::string::npos) << run.out;
}

// A settings file that cannot be loaded stops the run: its path and the
// reason, no table, never a cut at ends half read.
TEST(KorvaneExtract, ABadSettingsFileIsAnError)
{
    TestFolder folder;
    const auto report = folder.Write("r.txt", kReport).string();
    std::filesystem::create_directory(folder.path() / "folder.ini");
    const struct {
        const char* fault;
        std::string contents;  // nothing written when empty
        std::string file;
        std::string reason;
    } cases[] = {
        {"only the first label", "\"[ TextCol_1 ]\"\r\n", "s.ini", "a column label has no value after it"},
        {"a value the scroll bar refuses", "\"[ TextCol_1 ]\"\r\n19\r\n\"[ TextCol_2 ]\"\r\n90\r\n", "s.ini",
         "a column end is outside 0 to 80"},
        {"a file named that is not there", "", "missing.ini", "No such file or directory"},
        {"a folder", "", "folder.ini", "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        if (!c.contents.empty())
            folder.Write(c.file, c.contents);
        const auto file = (folder.path() / c.file).string();
        const Outcome run = Extract(folder, "--settings " + file + " --end2 29 " + report);
        EXPECT_EQ(run.status, 1) << c.fault;
        EXPECT_EQ(run.out, "") << c.fault;
        EXPECT_EQ(run.err, "There is an error in the ...\\settings.ini file: " + file + ": " + c.reason + "\n")
            << c.fault;
    }
}

TEST(KorvaneExtract, ColumnEndsFromTheUsersFolder)
{
    TestFolder folder;
    const auto report = folder.Write("r.txt", kReport).string();
    std::filesystem::create_directories(UserConfig(folder));
    std::ofstream(UserConfig(folder) / "settings.ini", std::ios::binary)
        << "\"[ TextCol_1 ]\"\r\n19\r\n\"[ TextCol_2 ]\"\r\n29\r\n";
    // A copy of the program in a folder of its own, with no settings.ini beside it.
    std::filesystem::create_directory(folder.path() / "bin");
    const auto program = folder.path() / "bin" / std::filesystem::path(KORVANE_EXTRACT).filename();
    std::filesystem::copy_file(KORVANE_EXTRACT, program);
    const Outcome run = Extract(folder, report, "", program);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("-1.000\t0.000\t45.0\t12.3\n"), std::string::npos) << run.out;

    // Without any settings file, 40 and 60: the whole line is depth.
    std::filesystem::remove(UserConfig(folder) / "settings.ini");
    EXPECT_NE(Extract(folder, report, "", program).out.find("-1.000\t12.3\t\t\n"), std::string::npos);
}

TEST(KorvaneExtract, FormatsAndOutputFiles)
{
    TestFolder folder;
    const auto report = folder.Write("r.txt", kReport).string();
    const std::string ends = "--end1 19 --end2 29 ";
    const Outcome csv = Extract(folder, ends + "--csv " + report);
    EXPECT_EQ(Extract(folder, ends + "--format csv " + report).out, csv.out);
    EXPECT_EQ(Extract(folder, ends + "--format tsv " + report).out, Extract(folder, ends + report).out);

    // --output: the same bytes in the file, nothing on standard output, for
    // a report cut from its bytes and for one that is decoded first.
    const auto file = (folder.path() / "records.csv").string();
    const auto decoded = folder.Write("r1252.txt", "VOLUME REPORT \xB3\r\n" + kReport).string();
    for (const std::string& input : {decoded, report}) {
        const Outcome written = Extract(folder, ends + "--format csv --output " + file + " " + input);
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(folder.Read("records.csv"), Extract(folder, ends + "--csv " + input).out) << input;
    }
    EXPECT_EQ(folder.Read("records.csv"), csv.out);

    // A volume table without valid data leaves the file as it was.
    const auto headers = folder.Write("headers.txt", "VOLUME REPORT\r\nTOTAL\r\n").string();
    const Outcome empty = Extract(folder, ends + "--volume --output " + file + " " + headers);
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(folder.Read("records.csv"), csv.out);
    EXPECT_FALSE(std::filesystem::exists(file + ".saving"));

    // A file that cannot be replaced stays as it was, and the run fails.
    std::filesystem::create_directory(folder.path() / "records.csv.saving");
    const Outcome blocked = Extract(folder, ends + "--volume --output " + file + " " + report);
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("could not be written to " + file), std::string::npos) << blocked.err;
    EXPECT_EQ(folder.Read("records.csv"), csv.out);

    const struct {
        const char* args;
        int status;
    } usage[] = {{"--format xlsx ", 2}, {"--format ods --output x.ods ", 2}, {"--format ", 2}, {"--output ", 2}};
    for (const auto& u : usage)
        EXPECT_EQ(Extract(folder, ends + u.args + report).status, u.status) << u.args;

#ifdef KORVANE_XLSX
    const auto workbook = (folder.path() / "records.xlsx").string();
    const Outcome xlsx = Extract(folder, ends + "--format xlsx --output " + workbook + " " + report);
    EXPECT_EQ(xlsx.status, 0) << xlsx.err;
    EXPECT_EQ(folder.Read("records.xlsx").substr(0, 2), "PK") << "a zip package";
#endif
}

TEST(KorvaneExtract, SuggestsColumnEnds)
{
    TestFolder folder;
    const Outcome sample = Extract(folder, "--suggest " KORVANE_SAMPLE_REPORT);
    EXPECT_EQ(sample.status, 0) << sample.err;
    EXPECT_EQ(sample.out, "22 36\n");

    const auto headers = folder.Write("headers.txt", "VOLUME REPORT\r\nTOTAL 450.0\r\n").string();
    const Outcome none = Extract(folder, "--suggest " + headers);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err.rfind("No column ends can be suggested", 0), 0u) << none.err;
}

TEST(KorvaneExtract, ErrorsGoToStderrWithNothingOnStdout)
{
    TestFolder folder;
    folder.Write("r.txt", kReport);
    folder.Write("headers.txt", "VOLUME REPORT\r\n");
    const auto report = (folder.path() / "r.txt").string();
    const auto missing = (folder.path() / "missing.txt").string();
    const struct {
        std::string args;
        int status;
        std::string err;  // the start of stderr
    } cases[] = {
        {"--end1 30 --end2 30 " + report, 1, "Value cols NOK : Column 1 is bigger then Column 2 !\n"},
        {"--volume --end1 5 --end2 9 " + (folder.path() / "headers.txt").string(), 1, "No valid data in Grid !\n"},
        {"--end1 5 --end2 9 " + missing, 1,
         "There is an error opening the file: " + missing + ": No such file or directory\n"},
        {"--end1 5 --end2 x " + report, 2, "korvane-extract: --end2: 'x' is not a whole number from 0 to 32767\n"},
        {"--bogus " + report, 2, "korvane-extract: The following argument was not expected: --bogus\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.args;
    }
}

// Each mistake is named in one line, with where to read more, and nothing runs.
TEST(KorvaneExtract, UsageMistakesAreNamedInOneLine)
{
    TestFolder folder;
    const auto report = folder.Write("r.txt", kReport).string();
    const struct {
        std::string args;
        std::string mistake;
    } cases[] = {
        {"--format xlsx " + report, "--format xlsx needs --output FILE"},
        {"--format xml " + report, "--format: xml not in {tsv,csv,xlsx}"},
        {"--end1 99999 " + report, "--end1: '99999' is not a whole number from 0 to 32767"},
        {"--end1 -1 " + report, "--end1: '-1' is not a whole number from 0 to 32767"},
        {"--end1 18.5 " + report, "--end1: '18.5' is not a whole number from 0 to 32767"},
        {"--end1 abc " + report, "--end1: 'abc' is not a whole number from 0 to 32767"},
        {"--threads 0 " + report, "--threads: '0' is not a whole number from 1 to 64"},
        {"--threads 100000 " + report, "--threads: '100000' is not a whole number from 1 to 64"},
        {"--bogus " + report, "The following argument was not expected: --bogus"},
        {"--end1 5 --end2 9", "REPORT is required"},
        {report + " " + report, "The following argument was not expected: " + report},
        {report + " --output", "--output: 1 required FILE missing"},
        {"--end1", "--end1: 1 required N missing"},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.err, "korvane-extract: " + c.mistake + "\nTry 'korvane-extract --help'.\n") << c.args;
    }
    // The help is still the whole help, wherever --help stands.
    const Outcome help = Extract(folder, "--end1 abc --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: korvane-extract", 0), 0u);
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// Memory follows what is kept, not the size of the file: 40 MB of lines
// without an interval read within 100 MB of address space, and a report
// whose kept lines need more than that ends with a message, not an abort.
TEST(KorvaneExtract, MemoryGrowsWithWhatIsKept)
{
    TestFolder folder;
    std::string filler;
    for (int i = 0; i < 1000000; ++i)
        filler += "HEADER OF A VOLUME REPORT PAGE, NOTHING KEPT\r\n";
    const auto header = folder.Write("headers.txt", filler).string();
    const Outcome headers = Extract(folder, "--end1 5 --end2 8 " + header, "ulimit -v 100000; ");
    EXPECT_EQ(headers.status, 0) << headers.err;
    EXPECT_EQ(headers.out, "Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n");

    std::replace(filler.begin(), filler.end(), ',', '>');
    const auto intervals = folder.Write("intervals.txt", filler).string();
    const Outcome kept = Extract(folder, "--end1 5 --end2 8 " + intervals, "ulimit -v 100000; ");
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.out, "");
    EXPECT_NE(kept.err.find("not enough memory"), std::string::npos) << kept.err;
}
#endif

TEST(KorvaneExtract, HostileReports)
{
    TestFolder folder;
    const struct {
        const char* fault;
        std::string bytes;
        int status;
        std::string out;
        std::string err;  // the end of stderr
    } cases[] = {
        {"a binary file", std::string("\x7F" "ELF\0\x02 > \0", 10), 1, "",
         ": it holds NUL bytes, so it is no text file\n"},
        {"invalid UTF-8 is read as Windows-1252", "1 > 2 \xB3\r\n", 0,
         "Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n1\t2\t\xC2\xB3\t\n", ""},
        {"only CR line ends", "1 > 2\r3 > 4\r", 0,
         "Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n1\t2\t\t\n3\t4\t\t\n", ""},
        {"an empty file", "", 0, "Initial Depth\tEnd Depth\tCut Volume\tFill Volume\n", ""},
    };
    for (const auto& c : cases) {
        const auto path = folder.Write("r.txt", c.bytes).string();
        const Outcome run = Extract(folder, "--end1 5 --end2 8 " + path);
        EXPECT_EQ(run.status, c.status) << c.fault;
        EXPECT_EQ(run.out, c.out) << c.fault;
        EXPECT_TRUE(run.err.size() >= c.err.size() && run.err.compare(run.err.size() - c.err.size(), c.err.size(), c.err) == 0)
            << c.fault << ": " << run.err;
    }
    const Outcome folderRun = Extract(folder, "--end1 5 --end2 8 " + folder.path().string());
    EXPECT_EQ(folderRun.status, 1);
    EXPECT_EQ(folderRun.err.rfind("There is an error opening the file: ", 0), 0u) << folderRun.err;
}

TEST(KorvaneExtract, HelpPrintsUsage)
{
    TestFolder folder;
    const Outcome run = Extract(folder, "--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: korvane-extract [--end1 N] [--end2 N] [--settings FILE] [--volume]\n"
                            "                       [--format tsv|csv|xlsx] [--output FILE] REPORT\n",
                            0),
              0u);
    EXPECT_NE(run.out.find("the one the window program saves in the user's"), std::string::npos)
        << "says where it looks";
    const Outcome version = Extract(folder, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvane-extract " KORVANE_VERSION "\n");
}
