// SPDX-License-Identifier: GPL-3.0-or-later
// korvane-extract run as a script would run it: exit status, stdout, stderr.
#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <fstream>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#endif

#include "fifo_reader.h"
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
#ifdef _WIN32
    // The command is UTF-8: its narrow form would reach the program in the
    // ANSI code page. A path's UTF-8 is decoded to the system's UTF-16.
    const std::wstring wide = std::filesystem::path(std::u8string(command.begin(), command.end())).native();
    const int status = _wsystem(wide.c_str());
#else
    const int raw = std::system(command.c_str());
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
        EXPECT_EQ(run.err, "korvane-extract: --settings " + file + ": " + c.reason + "\n") << c.fault;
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

    // The settings.ini found there but unreadable: the window's message.
    std::ofstream(UserConfig(folder) / "settings.ini", std::ios::binary) << "\"[ TextCol_1 ]\"\r\n";
    const Outcome broken = Extract(folder, report, "", program);
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "There is an error in the ...\\settings.ini file: "
                              + (UserConfig(folder) / "settings.ini").string()
                              + ": a column label has no value after it\n");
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
    for (const std::string& name : folder.Names())
        EXPECT_FALSE(name.ends_with(".saving")) << name << " is left behind";

    // A file that cannot be written fails the run and says where.
    const auto nowhere = (folder.path() / "missing-folder" / "records.csv").string();
    const Outcome blocked = Extract(folder, ends + "--volume --output " + nowhere + " " + report);
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("could not be written to " + nowhere), std::string::npos) << blocked.err;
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

#ifndef _WIN32
// --output a FIFO or a device writes into it: a table renamed over it would
// put an ordinary file in its place. A full device fails the run as a
// full disk does. The devices are copies made in the test's folder (as
// root, on a file system that allows them), never the system's own.
TEST(KorvaneExtract, OutputIntoAFifoOrADevice)
{
    TestFolder folder;
    const auto report = folder.Write("r.txt", kReport).string();
    const auto decoded = folder.Write("r1252.txt", "VOLUME REPORT \xB3\r\n" + kReport).string();
    const std::string ends = "--end1 19 --end2 29 ";
    struct Case {
        const char* fault;
        std::string args;
    };
    std::vector<Case> cases = {
        {"the table cut from the report's bytes", ends + "--volume " + report},
        {"a table decoded first", ends + "--format csv " + decoded},
        {"a survey series", "--series " + folder.Write("l.csv", "file,date,end1,end2,datum,direction,datum_name,length_unit,"
                                                               "volume_unit,convention,name\n"
                                                               "r.txt,2019-06-01,19,29,,,,,,,\n"
                                                               "r1252.txt,2026-11-30,19,29,,,,,,,\n").string()},
    };
#ifdef KORVANE_XLSX
    cases.push_back({"a workbook, which is made by name", ends + "--format xlsx " + report});
#endif
    for (const Case& c : cases) {
        const auto fifo = folder.path() / "table.fifo";
        FifoReader reader(fifo);
        const Outcome run = Extract(folder, c.args + " --output " + fifo.string());
        EXPECT_EQ(run.status, 0) << c.fault << ": " << run.err;
        const std::string got = reader.Bytes();
        if (c.args.find("xlsx") != std::string::npos)
            EXPECT_EQ(got.substr(0, 2), "PK") << c.fault << ": a zip package";
        else
            EXPECT_EQ(got, Extract(folder, c.args).out) << c.fault;
        EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo))) << c.fault;
        std::filesystem::remove(fifo);
        for (const std::string& name : folder.Names())
            EXPECT_FALSE(name.ends_with(".saving")) << c.fault << ": " << name << " is left behind";
    }

    const auto null = folder.path() / "null", full = folder.path() / "full";
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 || mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device can be made here";
    for (const Case& c : cases) {
        const Outcome empty = Extract(folder, c.args + " --output " + null.string());
        if (empty.status != 0 && empty.err.find("Permission denied") != std::string::npos)
            GTEST_SKIP() << "the file system opens no device";
        EXPECT_EQ(empty.status, 0) << c.fault << ": " << empty.err;
        const Outcome fails = Extract(folder, c.args + " --output " + full.string());
        EXPECT_EQ(fails.status, 1) << c.fault;
        EXPECT_NE(fails.err.find("could not be written to " + full.string() + ": No space left on device"),
                  std::string::npos)
            << c.fault << ": " << fails.err;
        for (const auto& device : {null, full})
            EXPECT_TRUE(std::filesystem::is_character_file(std::filesystem::symlink_status(device)))
                << c.fault << ": " << device;
    }
}
#endif

// --output replaces a file as an editor would: its permissions stay, a link
// stays a link to the file that gets the table, files beside it are left
// alone, and neither the report nor the compared report is ever the output.
TEST(KorvaneExtract, OutputReplacesOnlyTheFileItNames)
{
    TestFolder folder, elsewhere;
    const auto report = folder.Write("r.txt", kReport).string();
    const auto other = folder.Write("other.txt", kReport).string();
    const std::string ends = "--end1 19 --end2 29 ";
    const std::string table = Extract(folder, ends + "--volume " + report).out;
    ASSERT_FALSE(table.empty());

#ifndef _WIN32
    const auto privateTable = folder.Write("private.tsv", "old");
    std::filesystem::permissions(privateTable, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    folder.Write("private.tsv.saving", "the user's own");
    EXPECT_EQ(Extract(folder, ends + "--volume --output " + privateTable.string() + " " + report).status, 0);
    EXPECT_EQ(folder.Read("private.tsv"), table);
    EXPECT_EQ(std::filesystem::status(privateTable).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(folder.Read("private.tsv.saving"), "the user's own");

    const auto target = elsewhere.Write("target.tsv", "old");
    const auto link = folder.path() / "link.tsv";
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(Extract(folder, ends + "--volume --output " + link.string() + " " + report).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(elsewhere.Read("target.tsv"), table);
    EXPECT_EQ(elsewhere.Names(), std::vector<std::string>{"target.tsv"});
#endif

    // Every file the run reads, as the list names its surveys, the level
    // list, the survey after dredging and the settings files.
    const auto list = folder.Write("basin.csv", "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,"
                                                "convention,name\r\nr.txt,2019-06-01,19,29,,,,,,,\r\n"
                                                "other.txt,2026-11-30,19,29,,,,,,,\r\n")
                          .string();
    const auto levels = folder.Write("levels.csv", "name,elevation\r\nTop,0\r\n").string();
    const auto basin = folder.Write("basin.txt", "Korvane basin 1\n[survey]\nfile = r.txt\ndate = 2019-06-01\nend1 = 19\n"
                                                 "end2 = 29\n[survey]\nfile = ./r2.txt\ndate = 2026-11-30\nend1 = 19\n"
                                                 "end2 = 29\n[basin]\nrequired_depth = -0.5\noverdepth = 0.5\n"
                                                 "after = other.txt\n")
                           .string();
    const auto second = folder.Write("r2.txt", kReport).string();
    const auto settings = folder.Write("s.ini", "\"[ TextCol_1 ]\"\r\n19\r\n\"[ TextCol_2 ]\"\r\n29\r\n").string();
    std::filesystem::create_directories(UserConfig(folder));
    const auto found = (UserConfig(folder) / "settings.ini").string();
    std::filesystem::copy_file(settings, found);
    std::map<std::string, std::string> before;
    for (const char* name : {"r.txt", "other.txt", "basin.csv", "levels.csv", "s.ini", "basin.txt", "r2.txt"})
        before[name] = folder.Read(name);
    const auto is = [](const std::string& output, const std::string& role, const std::string& input) {
        return "--output " + output + " is " + role + " " + input + "; choose another file";
    };
    struct Same {
        const char* what;
        std::string args, err;
    };
    std::vector<Same> same = {
        {"the report", ends + "--volume --output " + report + " " + report, is(report, "the report", report)},
        {"the report, named another way", ends + "--output " + (folder.path() / "." / "r.txt").string() + " " + report,
         is((folder.path() / "." / "r.txt").string(), "the report", report)},
        {"the compared report", ends + "--volume --compare " + other + " --output " + other + " " + report,
         is(other, "the report", other)},
        {"the survey list", "--series " + list + " --output " + list, is(list, "the survey list", list)},
        {"the survey list as a workbook", "--series " + list + " --format xlsx --output " + list,
         is(list, "the survey list", list)},
        {"a survey the list names", "--series " + list + " --output " + report, is(report, "the survey", report)},
        {"the level list", ends + "--volume --levels " + levels + " --output " + levels + " " + report,
         is(levels, "the level list", levels)},
        {"the survey after dredging",
         ends + "--required-depth -2 --overdepth 0.5 --after " + other + " --output " + other + " " + report,
         is(other, "the survey after dredging", other)},
        {"the basin file", "--basin " + basin + " --output " + basin, is(basin, "the basin file", basin)},
        {"a survey of the basin, as a workbook", "--basin " + basin + " --format xlsx --output " + second,
         is(second, "the survey", second)},
        {"the basin's survey after dredging", "--basin " + basin + " --table pay --output " + other,
         is(other, "the survey after dredging", other)},
        {"the settings file given", "--end1 19 --settings " + settings + " --output " + settings + " " + report,
         is(settings, "the settings file", settings)},
        {"the settings file found", "--end2 29 --output " + found + " " + report, is(found, "the settings file", found)},
    };
#ifndef _WIN32
    const auto levelsLink = folder.path() / "levels-link.csv";
    std::filesystem::create_symlink(levels, levelsLink);
    same.push_back({"the level list through a link",
                    ends + "--volume --levels " + levels + " --output " + levelsLink.string() + " " + report,
                    is(levelsLink.string(), "the level list", levels)});
#endif
    for (const auto& c : same) {
        const Outcome run = Extract(folder, c.args);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.what << ": " << run.err;
        for (const auto& [name, contents] : before)
            EXPECT_EQ(folder.Read(name), contents) << c.what << ": " << name;
        EXPECT_EQ(folder.Read(std::filesystem::relative(found, folder.path()).string()), before["s.ini"]) << c.what;
    }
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
        {report + " " + report, "several reports need --format xlsx and --output FILE"},
        {"--volume --step 0 " + report, "--step: '0' is not a positive number"},
        {"--volume --step -0.5 " + report, "--step: '-0.5' is not a positive number"},
        {"--volume --step x " + report, "--step: 'x' is not a positive number"},
        {"--volume --step 1e-9 " + report, "--step: '1e-9' has an exponent: write the step without one, such as 0.001"},
        {"--step 0.5 " + report, "--step needs --volume"},
        {"--compare " + report + " " + report, "--compare needs --volume"},
        {"--volume --compare-end1 5 " + report, "--compare-end1 and --compare-end2 need --compare"},
        {"--volume --compare " + report + " --compare-end2 x " + report,
         "--compare-end2: 'x' is not a whole number from 0 to 32767"},
        {report + " --output", "--output: 1 required FILE missing"},
        {"--end1", "--end1: 1 required N missing"},
        {"--bogus", "The following argument was not expected: --bogus"},
        {"--end1 5 --end1 6 " + report, "--end1 is given twice"},
        {"--volume --volume " + report, "--volume is given twice"},
        {"--output=a.tsv --output b.tsv " + report, "--output is given twice"},
        {"--csv --format tsv " + report, "--csv and --format tsv disagree"},
        {"--volume --compare " + report, "--compare needs OTHER, the report to compare with, before REPORT"},
        {"--volume --compare --step 1 " + report, "--compare needs OTHER, the report to compare with, before REPORT"},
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
    // Every form on a line of its own, as the manual page's synopsis takes them.
    EXPECT_EQ(run.out.rfind("Usage: korvane-extract [--end1 N] [--end2 N] [--settings FILE] [--volume] "
                            "[--format tsv|csv|xlsx] [--output FILE] REPORT\n"
                            "  or:  korvane-extract --volume ",
                            0),
              0u);
    EXPECT_NE(run.out.find("the one the window program saves in the user's"), std::string::npos)
        << "says where it looks";
    const Outcome version = Extract(folder, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvane-extract " KORVANE_VERSION "\n");
}

// Files named in letters the system's 8-bit code page does not hold, as a
// Windows user names them: a report, OTHER, a survey list and its surveys,
// --output in TSV and as a workbook. Each run gives what the same run gives
// on plainly named copies, its messages naming the files as they are.
TEST(KorvaneExtract, FilesNamedInAnyLetters)
{
    TestFolder folder;
    // Each plain name and the one in other letters that stands for it.
    const std::pair<std::string, std::string> names[] = {
        {"plainfolder", "測量"},     {"report.txt", "Отчёт.txt"},         {"later.txt", "Übersicht ø 測量.txt"},
        {"list.csv", "Сводка.csv"}, {"table.tsv", "Ergebnis 測量.tsv"}, {"missing.txt", "Нет.txt"},
        {"book.xlsx", "Книга 測量.xlsx"}};
    const auto renamed = [&](std::string text) {
        for (const auto& [plain, other] : names)
            for (std::size_t at = 0; (at = text.find(plain, at)) != std::string::npos; at += other.size())
                text.replace(at, plain.size(), other);
        return text;
    };
    const auto in = [&](const std::string& name) { return folder.path() / std::u8string(name.begin(), name.end()); };
    const auto quoted = [&](const std::string& name) { return "\"" + in(name).string() + "\""; };
    const std::filesystem::path examples = std::filesystem::path(KORVANE_SAMPLE_REPORT).parent_path();
    for (const bool other : {false, true}) {
        const auto named = [&](const std::string& plain) { return other ? renamed(plain) : plain; };
        std::filesystem::create_directory(in(named("plainfolder")));
        std::filesystem::copy_file(examples / "sample-report.txt", in(named("plainfolder/report.txt")));
        std::filesystem::copy_file(examples / "later-survey.txt", in(named("plainfolder/later.txt")));
        folder.Write(named("plainfolder/list.csv"),
                     named("file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n"
                           "report.txt,2019-06-01,22,36,,,,,,,\r\nlater.txt,2026-11-30,22,36,,,,,,,\r\n"));
    }
    const std::string ends = "--end1 22 --end2 36 ";
    const std::string report = quoted("plainfolder/report.txt");
    const struct {
        const char* what;
        std::string args;  // in plain names
    } cases[] = {
        {"a report", ends + "--volume " + report},
        {"OTHER", ends + "--volume --compare " + quoted("plainfolder/later.txt") + " " + report},
        {"a survey list and its surveys", "--series " + quoted("plainfolder/list.csv")},
        {"a report that is not there, named in the message", ends + quoted("plainfolder/missing.txt")},
        {"--output", ends + "--volume --output " + quoted("plainfolder/table.tsv") + " " + report},
    };
    for (const auto& c : cases) {
        const Outcome plain = Extract(folder, c.args);
        const Outcome other = Extract(folder, renamed(c.args));
        EXPECT_EQ(other.status, plain.status) << c.what << ": " << other.err;
        EXPECT_EQ(other.out, renamed(plain.out)) << c.what;
        EXPECT_EQ(other.err, renamed(plain.err)) << c.what;
    }
    EXPECT_EQ(folder.Read("plainfolder/table.tsv").rfind("Depth\tVolume\n", 0), 0u);
    EXPECT_EQ(folder.Read(renamed("plainfolder/table.tsv")), folder.Read("plainfolder/table.tsv"));
    std::vector<std::string> expected = {renamed("report.txt"), renamed("later.txt"), renamed("list.csv"),
                                         renamed("table.tsv")};
#ifdef KORVANE_XLSX
    // A workbook, which its library opens by a narrow name.
    const Outcome book = Extract(
        folder, renamed(ends + "--volume --format xlsx --output " + quoted("plainfolder/book.xlsx") + " " + report));
    EXPECT_EQ(book.status, 0) << book.err;
    EXPECT_EQ(folder.Read(renamed("plainfolder/book.xlsx")).substr(0, 2), "PK") << "a zip package";
    expected.push_back(renamed("book.xlsx"));
#endif
    // Nothing else written: no table under a name of its own making, no temporary file left.
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(in(renamed("plainfolder")))) {
        const std::u8string name = entry.path().filename().u8string();
        written.emplace_back(name.begin(), name.end());
    }
    std::sort(written.begin(), written.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(written, expected);
}

namespace {

// A report in kReport's columns (depth column ending at 19, cut at 29)
// with one line for each interval's initial depth and cut volume.
std::string ReportOf(const std::vector<std::pair<double, double>>& intervals, double width = 1.0)
{
    std::string report = "VOLUME REPORT\r\n";
    char line[128];
    for (const auto& [from, cut] : intervals) {
        std::snprintf(line, sizeof line, "%8.3f >%8.3f%10.1f%9.1f\r\n", from, from + width, cut, 0.0);
        report += line;
    }
    return report + "TOTAL\r\n";
}

const std::string kEnds = "--end1 19 --end2 29 ";

}  // namespace

// The steps and the comparison on small reports, as a user would check
// them by hand: each case's whole output.
TEST(KorvaneExtract, CapacityTables)
{
    TestFolder folder;
    // Volumes at depths 0, 1, 2, 3: 0, 10, 10 (flat), 30; the last interval's end, 4, holds all 35.
    const auto rising = folder.Write("rising.txt", ReportOf({{0, 10}, {1, 0}, {2, 20}, {3, 5}})).string();
    // The same basin surveyed again, from 0.5 down, with less volume.
    const auto later = folder.Write("later.txt", ReportOf({{0.5, 4}, {1.5, 8}, {2.5, 8}, {3.5, 1}})).string();
    const auto falling = folder.Write("falling.txt", ReportOf({{2, 4}, {1, 6}, {0, 1}})).string();
    const auto single = folder.Write("single.txt", ReportOf({{-1, 3}})).string();
    const auto far = folder.Write("far.txt", ReportOf({{10, 1}, {11, 1}})).string();
    const auto zero = folder.Write("zero.txt", ReportOf({{0, 0}, {1, 5}, {2, 5}})).string();
    const auto headers = folder.Write("headers.txt", "VOLUME REPORT\r\nTOTAL\r\n").string();
    // A heading line holding ">" above the intervals: no depth of the curve.
    const auto headed = folder.Write("headed.txt", "VOLUME REPORT\r\nElevation (m) > datum\r\n"
                                                   + ReportOf({{10, 4}, {11, 6}}).substr(15))
                            .string();
    const auto deep = folder.Write("deep.txt", "VOLUME REPORT\r\n 1000000 > 1000001      10.0      0.0\r\n"
                                               " 1000001 > 1000002      10.0      0.0\r\nTOTAL\r\n")
                          .string();
    const struct {
        const char* what;
        std::string args;
        int status;
        std::string out, err;
    } cases[] = {
        {"steps on the rows", "--step 1 " + rising, 0,
         "Depth\tVolume\tMean Area\n0.000\t0.0\t10.0\n1.000\t10.0\t0.0\n2.000\t10.0\t20.0\n3.000\t30.0\t5.0\n"
         "4.000\t35.0\t\n",
         ""},
        {"steps between the rows", "--step 1.25 " + rising, 0,
         "Depth\tVolume\tMean Area\n0.000\t0.0\t8.0\n1.250\t10.0\t8.0\n2.500\t20.0\t11.0\n3.750\t33.8\t\n", ""},
        {"a step larger than the table", "--step 5 " + rising, 0, "Depth\tVolume\tMean Area\n0.000\t0.0\t\n", ""},
        // One interval: its cut is the capacity at its end.
        {"a step of more decimals than the depths", "--step 0.0625 " + single, 0,
         "Depth\tVolume\tMean Area\n-1.0000\t0.0\t3.0\n-0.9375\t0.2\t3.0\n-0.8750\t0.4\t3.0\n-0.8125\t0.6\t3.0\n"
         "-0.7500\t0.8\t3.0\n-0.6875\t0.9\t3.0\n-0.6250\t1.1\t3.0\n-0.5625\t1.3\t3.0\n-0.5000\t1.5\t3.0\n"
         "-0.4375\t1.7\t3.0\n-0.3750\t1.9\t3.0\n-0.3125\t2.1\t3.0\n-0.2500\t2.3\t3.0\n-0.1875\t2.4\t3.0\n"
         "-0.1250\t2.6\t3.0\n-0.0625\t2.8\t3.0\n0.0000\t3.0\t\n",
         ""},
        {"descending depths", "--step 0.5 " + falling, 0,
         "Depth\tVolume\tMean Area\n2.000\t0.0\t4.0\n1.500\t2.0\t4.0\n1.000\t4.0\t6.0\n0.500\t7.0\t6.0\n"
         "0.000\t10.0\t\n",
         ""},
        {"equal surveys", "--compare " + rising + " " + rising, 0,
         "Depth\tVolume A\tVolume B\tDifference\tChange %\n0.000\t0.0\t0.0\t0.0\t\n1.000\t10.0\t10.0\t0.0\t0.0\n"
         "2.000\t10.0\t10.0\t0.0\t0.0\n3.000\t30.0\t30.0\t0.0\t0.0\n4.000\t35.0\t35.0\t0.0\t0.0\n",
         ""},
        {"shifted, partly overlapping surveys", "--compare " + later + " " + rising, 0,
         "Depth\tVolume A\tVolume B\tDifference\tChange %\n0.500\t5.0\t0.0\t-5.0\t-100.0\n"
         "1.000\t10.0\t2.0\t-8.0\t-80.0\n1.500\t10.0\t4.0\t-6.0\t-60.0\n2.000\t10.0\t8.0\t-2.0\t-20.0\n"
         "2.500\t20.0\t12.0\t-8.0\t-40.0\n3.000\t30.0\t16.0\t-14.0\t-46.7\n3.500\t32.5\t20.0\t-12.5\t-38.5\n"
         "4.000\t35.0\t20.5\t-14.5\t-41.4\n",
         ""},
        {"compared at steps", "--step 1 --compare " + later + " " + rising, 0,
         "Depth\tVolume A\tVolume B\tDifference\tChange %\n1.000\t10.0\t2.0\t-8.0\t-80.0\n"
         "2.000\t10.0\t8.0\t-2.0\t-20.0\n3.000\t30.0\t16.0\t-14.0\t-46.7\n4.000\t35.0\t20.5\t-14.5\t-41.4\n",
         ""},
        {"A = 0 leaves the change empty", "--compare " + rising + " " + zero, 0,
         "Depth\tVolume A\tVolume B\tDifference\tChange %\n0.000\t0.0\t0.0\t0.0\t\n1.000\t0.0\t10.0\t10.0\t\n"
         "2.000\t5.0\t10.0\t5.0\t100.0\n3.000\t10.0\t30.0\t20.0\t200.0\n",
         ""},
        {"disjoint surveys", "--compare " + far + " " + rising, 1, "",
         "The two reports' depths do not overlap: there is no depth at which both have a volume to compare.\n"},
        {"too many steps", "--step 0.0000001 " + rising, 1, "",
         "The step gives more depths than a table can hold (at most 5,000,000); choose a larger step.\n"},
        {"a heading line is left out of the steps", "--step 1 " + headed, 0,
         "Depth\tVolume\tMean Area\n10.000\t0.0\t4.0\n11.000\t4.0\t6.0\n12.000\t10.0\t\n",
         "korvane-extract: " + headed + ": 1 row left out of the curve: its depth 'Elevation' is not a number\n"},
        {"a heading line's depth is not 0 in a comparison", "--compare " + rising + " " + headed, 1, "",
         "korvane-extract: " + headed + ": 1 row left out of the curve: its depth 'Elevation' is not a number\n"
         "The two reports' depths do not overlap: there is no depth at which both have a volume to compare.\n"},
        {"a step too fine for depths near a million", "--step 0.0000000001 " + deep, 1, "",
         "The step is too fine for depths of this size: neighbouring depths would not differ within the 15 "
         "significant digits a number holds; choose a larger step.\n"},
        {"a compared report that cannot be opened", "--compare " + rising + ".missing " + rising, 1, "",
         "There is an error opening the file: " + rising + ".missing: No such file or directory\n"},
        {"the compared report at its own ends, out of order",
         "--compare " + later + " --compare-end1 30 --compare-end2 20 " + rising, 1, "",
         "korvane-extract: " + later + ": Value cols NOK : Column 1 is bigger then Column 2 ! (its column ends, "
         "--compare-end1 30 and --compare-end2 20)\n"},
        {"a compared report without intervals", "--compare " + headers + " " + rising, 1, "",
         "korvane-extract: " + headers + ": No valid data in Grid !\n"},
        {"a step with no multiple within the table", "--step 1000 " + far, 0, "Depth\tVolume\tMean Area\n",
         "korvane-extract: No multiple of 1000 lies between 10.000 and 12.000\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, kEnds + "--volume " + c.args);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
    }

    // The compared report cut at ends of its own.
    std::string moved = ReportOf({{0.5, 4}, {1.5, 8}, {2.5, 8}, {3.5, 1}});
    for (std::size_t at = 0; (at = moved.find("\r\n", at)) != std::string::npos; at += 2)
        moved.insert(at + 2, "    ");
    moved.erase(0, 4);  // the header line keeps its place
    const auto shifted = folder.Write("shifted.txt", moved).string();
    const Outcome own = Extract(folder, kEnds + "--volume --compare " + shifted +
                                            " --compare-end1 23 --compare-end2 33 " + later);
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out, Extract(folder, kEnds + "--volume --compare " + later + " " + later).out);
}

#ifdef KORVANE_XLSX
TEST(KorvaneExtract, SeveralReportsMakeOneWorkbook)
{
#ifdef _WIN32
    GTEST_SKIP() << "the package is read back by Python, which runs outside Wine";
#endif
    TestFolder folder;
    const auto a = folder.Write("survey.txt", ReportOf({{0, 10}, {1, 5}})).string();
    std::filesystem::create_directory(folder.path() / "b");
    const auto b = folder.Write("b/survey.txt", ReportOf({{0, 2}, {1, 3}, {2, 4}})).string();
    const auto book = (folder.path() / "book.xlsx").string();
    const Outcome run = Extract(folder, kEnds + "--volume --step 1 --format xlsx --output " + book + " " + a + " " + b);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string command =
        std::string("python3 ") + KORVANE_READ_XLSX + " " + book + " >" + (folder.path() / "read.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string read = folder.Read("read.txt");
    // Each sheet as the same options write it alone: here the last step row of each.
    EXPECT_EQ(read.rfind("title: survey.txt, survey.txt\nsheet: survey.txt\n", 0), 0u) << read;
    EXPECT_NE(read.find("sheet: survey.txt (2)\n"), std::string::npos) << read;
    EXPECT_NE(read.find("A1 text Depth format=General bold\nB1 text Volume format=General bold\n"
                        "C1 text Mean Area format=General bold\nA2 number 0 format=0.000\nB2 number 0 format=0.0\n"
                        "C2 number 10 format=0.0\nA3 number 1 format=0.000\nB3 number 10 format=0.0\n"
                        "C3 number 5 format=0.0\nA4 number 2 format=0.000\nB4 number 15 format=0.0\n"
                        "sheet: survey.txt (2)"),
              std::string::npos)
        << read;

    // One report that fails writes no workbook.
    const Outcome failed = Extract(folder, kEnds + "--volume --format xlsx --output " + (folder.path() / "no.xlsx").string() + " " + a + " " + a + ".missing");
    EXPECT_EQ(failed.status, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no.xlsx"));
}
#endif

namespace {

std::vector<std::vector<std::string>> TsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        rows.emplace_back();
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            rows.back().push_back(line.substr(from, tab - from));
        rows.back().push_back(line.substr(from));
    }
    return rows;
}

// The volume at `depth` on the curve of a volume table read back, found
// the plain way: the first pair of neighbouring rows that holds it.
std::optional<double> Reference(const std::vector<std::pair<double, double>>& curve, double depth)
{
    for (std::size_t i = 0; i < curve.size(); ++i) {
        if (curve[i].first == depth)
            return curve[i].second;
        if (i + 1 < curve.size()) {
            const auto [d0, v0] = curve[i];
            const auto [d1, v1] = curve[i + 1];
            if (std::min(d0, d1) < depth && depth < std::max(d0, d1))
                return v0 + (depth - d0) / (d1 - d0) * (v1 - v0);
        }
    }
    return std::nullopt;
}

}  // namespace

// Generated surveys of uneven intervals: every row of the steps and of the
// comparison is what the volume tables give when read off by hand.
TEST(KorvaneExtract, CapacityTablesAgreeWithTheVolumeTables)
{
    TestFolder folder;
    std::mt19937 random(2026);
    const auto survey = [&](const char* name, double from, bool falling) {
        std::vector<std::pair<double, double>> intervals;
        double depth = from;
        for (int i = 0; i < 300; ++i) {
            intervals.push_back({depth, std::uniform_int_distribution<int>(0, 400)(random) / 10.0});
            const double width = std::uniform_int_distribution<int>(1, 40)(random) / 40.0;
            depth += falling ? -width : width;
        }
        return folder.Write(name, ReportOf(intervals)).string();
    };
    // The volume table's rows, then the curve's end: the last record's end
    // depth with its cut added.
    const auto curveOf = [&](const std::string& report) {
        std::vector<std::pair<double, double>> curve;
        const auto rows = TsvRows(Extract(folder, kEnds + "--volume " + report).out);
        for (std::size_t r = 1; r < rows.size(); ++r)
            curve.push_back({std::stod(rows[r][0]), std::stod(rows[r][1])});
        auto last = TsvRows(Extract(folder, kEnds + report).out).back();
        if (last[1].starts_with('>'))
            last[1].erase(0, 1);  // the '>' touching the end depth
        curve.push_back({std::stod(last[1]), std::round(10 * (curve.back().second + std::stod(last[2]))) / 10});
        return curve;
    };
    for (const bool falling : {false, true}) {
        SCOPED_TRACE(falling ? "falling depths" : "rising depths");
        const auto a = survey("a.txt", falling ? 40.0 : -35.0, falling);
        const auto b = survey("b.txt", falling ? 30.0 : -30.0, falling);
        const auto curveA = curveOf(a), curveB = curveOf(b);

        const Outcome steps = Extract(folder, kEnds + "--volume --step 0.4 " + a);
        ASSERT_EQ(steps.status, 0) << steps.err;
        const auto stepRows = TsvRows(steps.out);
        ASSERT_GT(stepRows.size(), 100u);
        for (std::size_t r = 1; r < stepRows.size(); ++r) {
            const double depth = std::stod(stepRows[r][0]);
            EXPECT_NEAR(std::remainder(depth, 0.4), 0.0, 1e-9) << depth;
            EXPECT_NEAR(std::stod(stepRows[r][1]), *Reference(curveA, depth), 0.05 + 1e-9) << depth;
            if (r + 1 < stepRows.size()) {
                EXPECT_NEAR(std::stod(stepRows[r + 1][0]) - depth, falling ? -0.4 : 0.4, 1e-9) << "no step left out";
                const double area = (*Reference(curveA, std::stod(stepRows[r + 1][0])) - *Reference(curveA, depth)) / 0.4;
                EXPECT_NEAR(std::stod(stepRows[r][2]), area, 0.05 + 1e-6) << depth;
            } else {
                EXPECT_EQ(stepRows[r][2], "");
            }
        }

        const Outcome compared = Extract(folder, kEnds + "--volume --compare " + b + " " + a);
        ASSERT_EQ(compared.status, 0) << compared.err;
        const auto rows = TsvRows(compared.out);
        // Every depth of either table within both, once.
        std::size_t expectedRows = 0;
        std::map<double, int> depths;
        for (const auto* curve : {&curveA, &curveB})
            for (const auto& p : *curve)
                if (Reference(curveA, p.first) && Reference(curveB, p.first))
                    depths[p.first] = 1;
        expectedRows = depths.size();
        ASSERT_EQ(rows.size() - 1, expectedRows);
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const double depth = std::stod(rows[r][0]);
            const double va = *Reference(curveA, depth), vb = *Reference(curveB, depth);
            EXPECT_NEAR(std::stod(rows[r][1]), va, 0.05 + 1e-9) << depth;
            EXPECT_NEAR(std::stod(rows[r][2]), vb, 0.05 + 1e-9) << depth;
            EXPECT_NEAR(std::stod(rows[r][3]), vb - va, 0.05 + 1e-9) << depth;
            if (va == 0) {
                EXPECT_EQ(rows[r][4], "") << depth;
            } else {
                EXPECT_NEAR(std::stod(rows[r][4]), 100 * (vb - va) / va, 0.05 + 1e-6) << depth;
            }
            if (r > 1) {
                EXPECT_EQ(depth < std::stod(rows[r - 1][0]), falling) << "in A's order";
            }
        }
    }
}

// A survey's datum and units: elevations and volumes in the units asked
// for, the headings naming them; a survey on two datums compared at
// elevations; usage mistakes in the facts named.
TEST(KorvaneExtract, SurveyFactsAndUnits)
{
    TestFolder folder;
    const std::string sample = "--end1 22 --end2 36 " KORVANE_SAMPLE_REPORT;
    const Outcome feet = Extract(folder, "--datum 100 --length-unit m --volume-unit m3 --output-units ft,acre-ft "
                                         "--volume --step 0.5 " + sample);
    EXPECT_EQ(feet.status, 0) << feet.err;
    ASSERT_GE(feet.out.size(), 48u);
    EXPECT_EQ(feet.out.substr(0, feet.out.find('\n')), "Elevation (ft)\tVolume (acre-ft)\tMean Area (acre)");
    // Elevations from (100 - 5) / 0.3048 = 311.680 ft upward, on the multiples of 0.5 ft;
    // volumes and mean areas keep the report's 0.1 m3 and 0.1 m2 (5 decimals in acre-ft and acre).
    EXPECT_NE(feet.out.find("\n312.000\t0.00506\t0.01581\n"), std::string::npos) << feet.out.substr(0, 200);
    const Outcome volumes =
        Extract(folder, "--datum 100 --length-unit m --volume-unit m3 --output-units ft,acre-ft --volume " + sample);
    EXPECT_EQ(volumes.out.substr(0, volumes.out.find('\n', volumes.out.find('\n') + 1) + 1),
              "Elevation (ft)\tVolume (acre-ft)\n311.680\t0.0\n");

    // One survey below two references 2.2 ft apart: elevations 2.2 ft apart, row for row.
    const auto survey = folder.Write("survey.txt", ReportOf({{1, 10}, {2, 20}, {3, 5}, {4, 8}, {5, 2}})).string();
    const Outcome low = Extract(folder, kEnds + "--datum 43.3 --direction down --length-unit ft --volume " + survey);
    const Outcome high = Extract(folder, kEnds + "--datum 45.5 --direction down --length-unit ft --volume " + survey);
    EXPECT_EQ(low.out, "Elevation (ft)\tVolume\n42.300\t0.0\n41.300\t10.0\n40.300\t30.0\n39.300\t35.0\n38.300\t43.0\n");
    EXPECT_EQ(high.out, "Elevation (ft)\tVolume\n44.500\t0.0\n43.500\t10.0\n42.500\t30.0\n41.500\t35.0\n40.500\t43.0\n");
    const Outcome shifted = Extract(folder, kEnds + "--datum 43.3 --direction down --length-unit ft --volume --compare "
                                                + survey + " --compare-datum 45.5 --compare-direction down --compare-length-unit ft " + survey);
    EXPECT_EQ(shifted.status, 0) << shifted.err;
    EXPECT_EQ(shifted.out, "Elevation (ft)\tVolume A\tVolume B\tDifference\tChange %\n"
                           "42.300\t0.0\t31.0\t31.0\t\n41.500\t8.0\t35.0\t27.0\t337.5\n41.300\t10.0\t36.6\t26.6\t266.0\n"
                           "40.500\t26.0\t43.0\t17.0\t65.4\n40.300\t30.0\t43.4\t13.4\t44.7\n"
                           "39.500\t34.0\t45.0\t11.0\t32.4\n")
        << "at each elevation, B's depth is A's and 2.2 ft more";

    // Decimal commas: read with the convention, warned without it.
    const auto commas = folder.Write("commas.txt", "VOLUME REPORT\r\n   0,000 >   1,000      16,0      0,0\r\n"
                                                   "   1,000 >   2,000      3,5       0,0\r\n   2,000 > 3\r\n");
    const Outcome read = Extract(folder, kEnds + "--decimal-comma --volume " + commas.string());
    EXPECT_EQ(read.out, "Depth\tVolume\n0.000\t0.0\n1.000\t16.0\n2.000\t19.5\n");
    const Outcome warned = Extract(folder, kEnds + "--volume " + commas.string());
    EXPECT_EQ(warned.out, "Depth\tVolume\n0,000\t0.0\n1,000\t16.0\n2,000\t19.0\n") << "the record's own result";
    const std::string warning = "look written with decimal commas (-4,750, 16,0, 1.000,0) but are read with the "
                                "full stop: -4,750 as -4, 1.000,0 as 1.0. Give --decimal-comma to read them with the comma.";
    EXPECT_NE(warned.err.find(warning), std::string::npos) << warned.err;
    // Depths cut at their commas and grouped volumes read as 1.0 were told nothing.
    const auto grouped = folder.Write("grouped.txt", "   -5,000 >  -4,750   1.000,0      0\r\n"
                                                     "   -4,750 >  -4,500   2.500,5      0\r\n   -4,500 > -4\r\n");
    for (const std::string table : {"--volume ", "--volume --step 0.5 "}) {
        const Outcome told = Extract(folder, kEnds + table + grouped.string());
        EXPECT_EQ(told.status, 0) << table << told.err;
        EXPECT_NE(told.err.find(warning), std::string::npos) << table << told.err;
        EXPECT_EQ(Extract(folder, kEnds + "--decimal-comma " + table + grouped.string()).err, "") << table;
    }

    const struct {
        std::string args, mistake;
    } mistakes[] = {
        {"--length-unit yd --volume " + survey, "--length-unit: 'yd' is none of m, ft, ftUS"},
        {"--volume-unit af --volume " + survey, "--volume-unit: 'af' is none of m3, ft3, yd3, acre-ft, ML, Mm3"},
        {"--datum 4,135 --volume " + survey, "--datum: '4,135' is not a number"},
        {"--direction sideways --volume " + survey, "--direction: 'sideways' is neither up nor down"},
        {"--output-units ft --volume " + survey, "--output-units: 'ft' is not LENGTH,VOLUME of m, ft, ftUS and m3, ft3, yd3, acre-ft, ML, Mm3"},
        {"--datum 4 --volume --compare " + survey + " " + survey,
         "--datum and --compare-datum go together: elevations compare with elevations only"},
        {"--datum 4 " + survey,
         "the survey facts and --output-units need --volume, --series or --required-depth: the records are the "
         "report's own fields"},
    };
    for (const auto& m : mistakes) {
        const Outcome run = Extract(folder, kEnds + m.args);
        EXPECT_EQ(run.status, 2) << m.args;
        EXPECT_EQ(run.err, "korvane-extract: " + m.mistake + "\nTry 'korvane-extract --help'.\n");
    }
    // The header's facts, printed; taken only when asked, and told.
    const Outcome found = Extract(folder, "--facts " KORVANE_SAMPLE_REPORT);
    EXPECT_EQ(found.out, "length_unit m\nvolume_unit m3\ndate 2026-11-30\n");
    EXPECT_EQ(Extract(folder, "--facts " + survey).out, "") << "a header that names nothing";
    const Outcome taken = Extract(folder, "--facts-from-header --output-units ft,ft3 --volume " + sample);
    EXPECT_EQ(taken.out.substr(0, taken.out.find('\n')), "Depth (ft)\tVolume (ft³)");
    EXPECT_EQ(taken.err, "korvane-extract: " KORVANE_SAMPLE_REPORT ": length unit m from the header line 'Depth "
                         "interval (m)          Cut (m3)      Fill (m3)'\nkorvane-extract: " KORVANE_SAMPLE_REPORT
                         ": volume unit m3 from the header line 'Depth interval (m)          Cut (m3)      Fill (m3)'\n");
    // The same facts for every line end and start the report reader takes;
    // only CR LF gave any, and --facts-from-header then failed.
    std::ostringstream sampleBytes;
    sampleBytes << std::ifstream(KORVANE_SAMPLE_REPORT, std::ios::binary).rdbuf();
    const auto ended = [text = sampleBytes.str()](const std::string& lineEnd) {
        std::string bytes;
        for (std::size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
            bytes += text.substr(from, end - from) + lineEnd;
        return bytes;
    };
    for (const auto& [name, bytes] : {std::pair{"lf.txt", ended("\n")}, std::pair{"cr.txt", ended("\r")},
                                      std::pair{"bom.txt", "\xEF\xBB\xBF" + ended("\n")}}) {
        const std::string report = folder.Write(name, bytes).string();
        EXPECT_EQ(Extract(folder, "--facts " + report).out, found.out) << name;
        const Outcome fromHeader =
            Extract(folder, "--end1 22 --end2 36 --facts-from-header --output-units ft,ft3 --volume " + report);
        EXPECT_EQ(fromHeader.status, 0) << name << fromHeader.err;
        EXPECT_EQ(fromHeader.out, taken.out) << name;
    }
    const Outcome unknown = Extract(folder, kEnds + "--output-units m,m3 --volume " + survey);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, "The report's units are not given, so its numbers cannot be written in other units.\n");
}

namespace {

std::vector<std::string> Cells(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        cells.push_back(line.substr(from, tab - from));
    cells.push_back(line.substr(from));
    return cells;
}

std::vector<std::vector<std::string>> TableOf(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t from = 0;
    for (std::size_t end; (end = out.find('\n', from)) != std::string::npos; from = end + 1)
        rows.push_back(Cells(out.substr(from, end - from)));
    return rows;
}

// A report of the intervals (from, to, cut), cut at 19 and 29.
std::string IntervalsReport(const std::vector<std::array<double, 3>>& intervals)
{
    std::string text = "CAPACITY REPORT\r\n";
    char line[128];
    for (const auto& [from, to, cut] : intervals) {
        std::snprintf(line, sizeof line, "%8.1f >%8.1f%10.1f%9.1f\r\n", from, to, cut, 0.0);
        text += line;
    }
    return text;
}

}  // namespace

// The Pueblo Reservoir's original capacity and its 1993 resurvey, in
// acre-feet by elevation in feet, at the elevations whose figures the
// resurvey report publishes (the lowest of the original table, 4,845,
// 4,885 and the spillway crest 4,898.7): each interval's cut is the
// capacity gained between its elevations, listed from the bottom up.
TEST(KorvaneExtract, ThePuebloResurveyIsReproduced)
{
    TestFolder folder;
    const auto report = IntervalsReport;
    // The volume table's rows are the lines' initial depths, each with the
    // cut of the lines before it: each report closes with an empty interval
    // from the crest, so the crest is a row.
    // Original: 200,000 af at 4,845, 330,000 at 4,885, 358,121 at the crest.
    folder.Write("original.txt", report({{4725, 4845, 200000}, {4845, 4885, 130000}, {4885, 4898.7, 28121}, {4898.7, 4900, 0}}));
    // 1993: 5,618 af less at 4,845, 8,046 less at 4,885, 8,181 less at the crest.
    folder.Write("resurvey-1993.txt", report({{4725, 4845, 194382}, {4845, 4885, 127572}, {4885, 4898.7, 27986}, {4898.7, 4900, 0}}));
    // 7,049 days apart: the survey span of 19.3 years.
    const std::string list = "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n"
                             "original.txt,1974-01-01,19,29,0,up,,ft,acre-ft,,\r\n"
                             "resurvey-1993.txt,1993-04-20,19,29,0,up,,ft,acre-ft,,\r\n";
    const std::string listFile = folder.Write("pueblo.csv", list).string();

    const Outcome loss = Extract(folder, "--series " + listFile + " --at 4898.7");
    ASSERT_EQ(loss.status, 0) << loss.err;
    const auto rows = TableOf(loss.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][2], "Capacity (acre-ft)");
    EXPECT_EQ(rows[1][2], "358121.0");
    const std::vector<std::string> resurvey(rows[2].begin() + 2, rows[2].begin() + 11);
    EXPECT_EQ(resurvey, (std::vector<std::string>{"349940.0", "8181.0", "8181.0", "19.30", "19.30", "423.9", "423.9",
                                                  "2.28", "0.118"}));

    const Outcome distribution = Extract(folder, "--series " + listFile + " --at 4898.7 --table distribution");
    ASSERT_EQ(distribution.status, 0) << distribution.err;
    const auto sediment = TableOf(distribution.out);
    EXPECT_EQ(sediment[0], (std::vector<std::string>{"Elevation (ft)", "Sediment (acre-ft)", "% of total sediment",
                                                     "% of depth"}));
    const std::vector<std::vector<std::string>> published = {{"4845.0", "5618.0", "68.7", "69.1"},
                                                             {"4885.0", "8046.0", "98.3", "92.1"},
                                                             {"4898.7", "8181.0", "100.0", "100.0"}};
    for (const auto& row : published)
        EXPECT_NE(std::find(sediment.begin(), sediment.end(), row), sediment.end()) << row[0];
}

// Three surveys of a basin whose depths grow downwards, 10 (its bottom) to
// 0, each listed from the bottom up, the later two silted up to 9.8: without
// a datum they give every table their twin on datum 50 gives, the levels
// written as depths (50 - elevation) and higher meaning shallower.
TEST(KorvaneExtract, DepthsThatGrowDownwardsGiveTheTablesOfTheirDatumTwin)
{
    TestFolder folder;
    // The first survey holds 2,210 below depth 8, 7,240 from 8 to 3 and
    // 3,600 from 3 to 1: 13,050 in all, nothing above 1.
    const std::vector<std::array<double, 3>> surveys[] = {
        {{10, 9, 1050}, {9, 8, 1160}, {8, 7, 1400}, {7, 6, 1450}, {6, 5, 1460}, {5, 4, 1470}, {4, 3, 1460},
         {3, 2, 1800}, {2, 1, 1800}, {1, 0, 0}},
        {{9.8, 9, 700}, {9, 8, 1000}, {8, 7, 1300}, {7, 6, 1400}, {6, 5, 1400}, {5, 4, 1400}, {4, 3, 1400},
         {3, 2, 1706.2}, {2, 1, 1706.3}, {1, 0, 0}},
        {{9.8, 9, 500}, {9, 8, 900}, {8, 7, 1200}, {7, 6, 1300}, {6, 5, 1300}, {5, 4, 1300}, {4, 3, 1300},
         {3, 2, 1588.7}, {2, 1, 1588.8}, {1, 0, 0}},
    };
    const char* dates[] = {"2000-01-01", "2010-01-01", "2020-01-01"};
    const std::string header =
        "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n";
    std::string depths = header, elevations = header;
    for (int s = 0; s < 3; ++s) {
        const std::string name = "survey" + std::to_string(s) + ".txt";
        folder.Write(name, IntervalsReport(surveys[s]));
        depths += name + "," + dates[s] + ",19,29,,down,,,,,\r\n";
        elevations += name + "," + dates[s] + ",19,29,50,down,,,,,\r\n";
    }
    const std::string down = "--series " + folder.Write("depths.csv", depths).string() + " ";
    const std::string twin = "--series " + folder.Write("elevations.csv", elevations).string() + " ";
    const std::string depthLevels =
        folder.Write("depth-levels.csv", "name,elevation\r\nDead,8\r\nActive,3\r\nFlood,1\r\n").string();
    const std::string elevationLevels =
        folder.Write("elevation-levels.csv", "name,elevation\r\nDead,42\r\nActive,47\r\nFlood,49\r\n").string();
    const std::string report = kEnds + "--volume --direction down ";
    const std::string first = (folder.path() / "survey0.txt").string();

    const struct {
        const char* fault;
        std::string depths, elevations;  // the same run without a datum and on datum 50
        std::vector<std::size_t> levelColumns;
        std::vector<std::array<std::string, 3>> cells;  // row, column, text: the basin's own numbers
    } cases[] = {
        // The reference was the level nearest the bottom: 210.0 / 0.0 / 0.0, Lost % 100.00.
        {"loss at the highest level all reach", down, twin, {},
         {{"1", "2", "13050.0"}, {"2", "2", "12012.5"}, {"3", "2", "10977.5"}, {"2", "9", "7.95"},
          {"3", "9", "15.88"}}},
        // A level typed is the same level on either.
        {"loss at a level typed", down + "--at 1", twin + "--at 49", {}, {{"3", "2", "10977.5"}}},
        {"the projection", down + "--table projection", twin + "--table projection", {}, {}},
        {"the capacity table from the bottom up", down + "--table capacity", twin + "--table capacity", {0},
         {{"1", "0", "10.0"}, {"2", "0", "9.8"}, {"12", "1", "13050.0"}}},
        // % of total sediment near 1000 and % of depth 0.0 at the top.
        {"the sediment's distribution", down + "--table distribution", twin + "--table distribution", {0},
         {{"1", "2", "10.1"}, {"1", "3", "2.0"}, {"11", "2", "100.0"}, {"11", "3", "100.0"}}},
        // The same projection on every row: never below the level beneath it took the level above.
        {"the projected curve", down + "--table projected-curve --projected-date 2030-01-01",
         twin + "--table projected-curve --projected-date 2030-01-01", {0}, {}},
        // Zones of 0.0, -3600.0 and -7240.0.
        {"the zones of one survey", report + "--levels " + depthLevels + " --water-level 2 " + first,
         report + "--datum 50 --levels " + elevationLevels + " --water-level 48 " + first, {1, 2},
         {{"1", "3", "2210.0"}, {"2", "3", "7240.0"}, {"3", "3", "3600.0"}, {"3", "4", "1800.0"}}},
        {"the zones of the series", down + "--levels " + depthLevels, twin + "--levels " + elevationLevels, {2, 3},
         {{"1", "4", "2210.0"}, {"2", "4", "7240.0"}, {"3", "4", "3600.0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        const Outcome without = Extract(folder, c.depths), with = Extract(folder, c.elevations);
        ASSERT_EQ(without.status, 0) << without.err;
        ASSERT_EQ(with.status, 0) << with.err;
        auto rows = TableOf(without.out);
        const auto expected = TableOf(with.out);
        ASSERT_EQ(rows.size(), expected.size()) << without.out;
        ASSERT_GT(rows.size(), 1u);
        for (const auto& [row, column, text] : c.cells)
            EXPECT_EQ(rows.at(std::stoul(row)).at(std::stoul(column)), text) << row << ", " << column;
        // The depths written as the twin's elevations, with their decimals, row for row.
        for (std::size_t r = 1; r < rows.size(); ++r)
            for (const std::size_t column : c.levelColumns) {
                const std::string& depth = rows[r].at(column);
                const int decimals = static_cast<int>(depth.size() - depth.find('.') - 1);
                char elevation[32];
                std::snprintf(elevation, sizeof elevation, "%.*f", decimals, 50 - std::stod(depth));
                rows[r][column] = elevation;
            }
        for (std::size_t r = 1; r < rows.size(); ++r)
            EXPECT_EQ(rows[r], expected[r]) << "row " << r;
    }
    // The bottom the sediment raised, on either.
    EXPECT_EQ(Extract(folder, down + "--table distribution").err,
              "korvane-extract: New zero elevation of survey2.txt: 9.8\n");
    EXPECT_EQ(Extract(folder, twin + "--table distribution").err,
              "korvane-extract: New zero elevation of survey2.txt: 40.2\n");
}

// Five generated surveys of one basin, each listed from the bottom up: the
// loss table and the projection agree with the definitions worked out here
// from the intervals themselves (the capacity at a level is the sum of the
// cuts of the intervals below it).
TEST(KorvaneExtract, SurveySeriesAgreesWithItsDefinitions)
{
    TestFolder folder;
    const char* dates[] = {"1974-06-01", "1981-03-15", "1988-02-29", "1996-10-01", "2005-07-20"};
    const double years[] = {0, 2479 / 365.25, 5021 / 365.25, 8158 / 365.25, 11372 / 365.25};
    std::string list = "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n";
    std::vector<double> capacities;  // at level 9, the highest all reach
    for (int s = 0; s < 5; ++s) {
        // Ten one-metre intervals from 0 to 10; each survey a little shallower.
        std::vector<std::pair<double, double>> intervals;
        double capacity = 0;
        for (int i = 0; i < 10; ++i) {
            const double cut = 100.0 - 3.0 * s * (10 - i) / 10.0 - i;
            intervals.push_back({i, cut});
            if (i < 9)
                capacity += cut;  // the volume at level 9 sums the cuts of the intervals from 0 to 9
        }
        capacities.push_back(capacity);
        const std::string name = "survey" + std::to_string(s) + ".txt";
        folder.Write(name, ReportOf(intervals));
        list += name + "," + dates[s] + ",19,29,,,,,,,\r\n";
    }
    const auto listFile = folder.Write("basin.csv", list).string();

    const Outcome loss = Extract(folder, "--series " + listFile + " --at 9");
    ASSERT_EQ(loss.status, 0) << loss.err;
    const auto rows = TableOf(loss.out);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][0], "Survey");
    char text[64];
    for (int s = 0; s < 5; ++s) {
        const auto& row = rows[s + 1];
        const double capacity = capacities[s];
        std::snprintf(text, sizeof text, "%.1f", capacity);
        EXPECT_EQ(row[2], text) << "survey " << s;
        EXPECT_EQ(row[1], dates[s]);
        if (s == 0) {
            EXPECT_EQ(row[3], "");
            continue;
        }
        double first = 0;
        for (int i = 0; i < 9; ++i)
            first += 100.0 - 3.0 * 0 * (10 - i) / 10.0 - i;
        std::snprintf(text, sizeof text, "%.2f", years[s]);
        EXPECT_EQ(row[5], text);
        std::snprintf(text, sizeof text, "%.1f", first - capacity);
        EXPECT_EQ(row[3], text);
        std::snprintf(text, sizeof text, "%.1f", capacities[s - 1] - capacity);
        EXPECT_EQ(row[4], text);
        std::snprintf(text, sizeof text, "%.2f", years[s] - years[s - 1]);
        EXPECT_EQ(row[6], text);
        std::snprintf(text, sizeof text, "%.1f", (first - capacity) / years[s]);
        EXPECT_EQ(row[7], text);
        std::snprintf(text, sizeof text, "%.2f", 100 * (first - capacity) / first);
        EXPECT_EQ(row[9], text);
        std::snprintf(text, sizeof text, "%.3f", 100 * (first - capacity) / first / years[s]);
        EXPECT_EQ(row[10], text);
    }

    // The projection: the least-squares line through the even surveys,
    // worked out here, reaches 50 % of the first.
    std::string evenList = "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n";
    double st = 0, sc = 0, stt = 0, stc = 0, c0 = 0;
    for (int s = 0; s < 5; s += 2) {
        evenList += "survey" + std::to_string(s) + ".txt," + dates[s] + ",19,29,,,,,,,\r\n";
        double capacity = 0;
        for (int i = 0; i < 9; ++i)
            capacity += 100.0 - 3.0 * s * (10 - i) / 10.0 - i;
        if (s == 0)
            c0 = capacity;
        st += years[s];
        sc += capacity;
        stt += years[s] * years[s];
        stc += years[s] * capacity;
    }
    const double slope = (3 * stc - st * sc) / (3 * stt - st * st);
    const double intercept = (sc - slope * st) / 3;
    const Outcome projected = Extract(folder, "--series " + folder.Write("even.csv", evenList).string()
                                                  + " --at 9 --table projection --target 50%");
    ASSERT_EQ(projected.status, 0) << projected.err;
    const auto projection = TableOf(projected.out);
    ASSERT_EQ(projection.size(), 2u);
    std::snprintf(text, sizeof text, "%.1f", -slope);
    EXPECT_EQ(projection[1][0], text) << "the capacity lost a year";
    std::snprintf(text, sizeof text, "%.1f", c0 / 2);
    EXPECT_EQ(projection[1][1], text);
    const double reached = (c0 / 2 - intercept) / slope;  // years after the first survey
    const double year = 1974 + (31 + 28 + 31 + 30 + 31) / 365.0 + reached;  // about, as a decimal year
    EXPECT_NEAR(std::stod(projection[1][3]), year, 0.1) << projected.out;

    // A rising line projects nothing, and says so.
    std::string rising = "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n";
    rising += std::string("survey4.txt,1974-06-01,19,29,,,,,,,\r\nsurvey0.txt,1990-06-01,19,29,,,,,,,\r\n");
    const Outcome gained = Extract(folder, "--series " + folder.Write("rising.csv", rising).string() + " --at 9 --table projection");
    EXPECT_EQ(gained.status, 0);
    EXPECT_EQ(TableOf(gained.out).at(1).at(2), "");
    EXPECT_NE(gained.err.find("does not fall"), std::string::npos) << gained.err;

    const Outcome beyond = Extract(folder, "--series " + listFile + " --at 50");
    EXPECT_EQ(beyond.status, 1);
    EXPECT_EQ(beyond.err, "korvane-extract: survey0.txt does not reach the reference level 50.000\n");
    // The sediment's distribution names the new zero elevation; a projection
    // to a date before the last survey is refused.
    const Outcome distribution = Extract(folder, "--series " + listFile + " --at 9 --table distribution");
    EXPECT_EQ(distribution.status, 0) << distribution.err;
    EXPECT_EQ(TableOf(distribution.out).at(0),
              (std::vector<std::string>{"Depth", "Sediment", "% of total sediment", "% of depth"}));
    EXPECT_EQ(TableOf(distribution.out).back().at(2), "100.0");
    EXPECT_EQ(distribution.err, "korvane-extract: New zero elevation of survey4.txt: 0.000\n");
    const Outcome early = Extract(folder, "--series " + listFile + " --table projected-curve --projected-date 2000-01-01");
    EXPECT_EQ(early.status, 1);
    EXPECT_EQ(early.err, "korvane-extract: The projected date 2000-01-01 lies before the last survey, of 2005-07-20.\n");
    const Outcome undated = Extract(folder, "--series " + listFile + " --table projected-curve");
    EXPECT_EQ(undated.status, 2);
    const Outcome massless = Extract(folder, "--series " + listFile + " --dry-density 1200kg/m3");
    EXPECT_EQ(massless.status, 1) << "the mass needs the volume unit";
    const Outcome twice = Extract(folder, "--series " + folder.Write("twice.csv", rising + "survey1.txt,1990-06-01,,,,,,,,,\r\n").string());
    EXPECT_EQ(twice.status, 1);
    EXPECT_NE(twice.err.find("are both of 1990-06-01"), std::string::npos) << twice.err;
}

// A list that cannot be used stops the run with its file, the row and the
// reason; so does a survey it lists, and a slip in the series' options.
TEST(KorvaneExtract, SurveyListMistakesNameTheirRows)
{
    TestFolder folder;
    folder.Write("a.txt", kReport);
    folder.Write("b.txt", kReport);
    folder.Write("empty.txt", "VOLUME REPORT\r\n");
    const std::string header = "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\r\n";
    const std::string a = "a.txt,1974-06-01,19,29,,,,,,,\r\n", b = "b.txt,1980-06-01,19,29,,,,,,,\r\n";
    const std::string nul(1, '\0');
    const auto in = [&](const std::string& name) { return (folder.path() / name).string(); };
    const std::string report = in("a.txt");
    const struct {
        const char* fault;
        std::string file, contents, args;  // args follow the file's path
        int status;
        std::string err;  // the start of stderr, after "korvane-extract: " and the file
    } cases[] = {
        {"no ends and no settings file fell back to 40 and 60", "l.csv", header + "a.txt,1974-06-01,,,,,,,,,\r\n" + b, "", 1,
         ": row 2: a.txt has no column ends: give them in its end1 and end2 cells, with --end1 and --end2, or in a "
         "settings file\n"},
        {"ends given on the command line are enough", "l.csv", header + "a.txt,1974-06-01,,,,,,,,,\r\n" + b,
         " --end1 19 --end2 29 --table capacity", 0, ""},
        {"a NUL cut the file's name short", "l.csv", header + a + "b.txt" + nul + "zzz,1980-06-01,19,29,,,,,,,\r\n", "", 1,
         ": row 3: a cell holds a NUL character\n"},
        {"a tab added a TSV column", "l.csv", header + a + "b.txt,1980-06-01,19,29,,,,,,,North\tbasin\r\n", "", 1,
         ": row 3: name holds a tab or a line break, which a TSV table cannot carry\n"},
        {"a quoted line break split a TSV row", "l.csv", header + a + "b.txt,1980-06-01,19,29,,,,,,,\"North\r\nbasin\"\r\n",
         "", 1, ": row 3: name holds a tab or a line break, which a TSV table cannot carry\n"},
        {"a tab in the datum's name split the heading", "l.csv",
         header + "a.txt,1974-06-01,19,29,5,,N\tN,,,,\r\nb.txt,1980-06-01,19,29,5,,,,,,\r\n", "", 1,
         ": row 2: datum_name holds a tab or a line break, which a TSV table cannot carry\n"},
        {"an unclosed quote was taken for too few surveys", "l.csv", header + "a.txt,1974-06-01,19,29,,,,,,,\"Resurvey\r\n" + b,
         "", 1, ": row 2: the quote that opens its name cell is never closed\n"},
        {"a day no calendar has was told as a slip of form", "l.csv", header + a + "b.txt,2026-02-30,19,29,,,,,,,\r\n", "",
         1, ": row 3: date '2026-02-30' is written YYYY-MM-DD but is no day of the calendar\n"},
        {"a listed survey's failure named no row", "l.csv", header + a + "empty.txt,1980-06-01,19,29,,,,,,,\r\n", "", 1,
         ": row 3: " + in("empty.txt") + ": No valid data in Grid !\n"},
        {"a listed survey that is not there named no row", "l.csv", header + a + "nothere.txt,1980-06-01,19,29,,,,,,,\r\n", "",
         1, ": row 3: There is an error opening the file: " + in("nothere.txt") + ": No such file or directory\n"},
        {"the missing datum was told of the survey that has one", "l.csv",
         header + a + "b.txt,1980-06-01,19,29,100,,,,,,\r\n", "", 1,
         ": row 2: a.txt has no datum while b.txt has one: give every survey a datum, or none: elevations compare with "
         "elevations only\n"},
        // The tables took the first survey's direction for both.
        {"depths growing both ways without datums", "l.csv", header + a + "b.txt,1980-06-01,19,29,,down,,,,,\r\n", "", 1,
         ": row 3: b.txt has depths that grow downwards while a.txt has depths that grow upwards: without datums every "
         "survey's depths grow the same way\n"},
        {"depths growing both ways on datums", "l.csv",
         header + "a.txt,1974-06-01,19,29,5,,,,,,\r\nb.txt,1980-06-01,19,29,5,down,,,,,\r\n", " --table capacity", 0, ""},
        {"a datum beyond any elevation was taken", "l.csv",
         header + "a.txt,1974-06-01,19,29,1e308,,,m,,,\r\nb.txt,1980-06-01,19,29,1e308,,,m,,,\r\n", " --output-units ft,m3",
         1, ": row 2: datum '1e308' is too large: elevations keep 15 significant digits\n"},
        {"a level name with a tab added a TSV column", "lv.csv", "name,elevation\r\nTop\tzone,0\r\n",
         " --volume --end1 19 --end2 29 " + report, 1,
         ": row 2: name holds a tab or a line break, which a TSV table cannot carry\n"},
        {"a NUL in a level's name", "lv.csv", "name,elevation\r\nTop" + nul + "x,0\r\n", " --volume --end1 19 --end2 29 " + report,
         1, ": row 2: a cell holds a NUL character\n"},
        {"an unclosed quote in a level list", "lv.csv", "name,elevation\r\n\"Top,0\r\n", " --volume --end1 19 --end2 29 " + report,
         1, ": row 2: the quote that opens its name is never closed\n"},
    };
    for (const auto& c : cases) {
        const std::string file = folder.Write(c.file, c.contents).string();
        const Outcome run = Extract(folder, (c.file == "lv.csv" ? "--levels " : "--series ") + file + c.args);
        EXPECT_EQ(run.status, c.status) << c.fault << ": " << run.err;
        const std::string err = c.err.empty() ? "" : "korvane-extract: " + file + c.err;
        EXPECT_EQ(run.err.substr(0, err.size()), err) << c.fault;
        if (c.status != 0) {
            EXPECT_EQ(run.out, "") << c.fault;
        }
    }

    // The series' options, each with its own words.
    const std::string list = folder.Write("basin.csv", header + a + b).string();
    const struct {
        const char* fault;
        std::string args;
        int status;
        std::string err;  // the start of stderr
    } options[] = {
        {"a missing list lacked the program's name", "--series " + in("nolist.csv"), 1,
         "korvane-extract: There is an error opening the file: " + in("nolist.csv") + ": No such file or directory\n"},
        {"a folder for a list lacked the program's name", "--series " + folder.path().string(), 1,
         "korvane-extract: There is an error opening the file: " + folder.path().string() + ": "},
        {"an early projected date went through with the TSV loss table", "--series " + list + " --projected-date 1975-01-01",
         1, "korvane-extract: The projected date 1975-01-01 lies before the last survey, of 1980-06-01.\n"},
        {"a day no calendar has", "--series " + list + " --projected-date 2026-02-30", 2,
         "korvane-extract: --projected-date: '2026-02-30' is written YYYY-MM-DD but is no day of the calendar\n"},
        {"a negative density was told to name its unit", "--series " + list + " --dry-density -1200kg/m3", 2,
         "korvane-extract: --dry-density: '-1200kg/m3': a dry density must be more than 0\n"},
        {"the advice named --output-units, which then fails", "--series " + list + " --dry-density 1200kg/m3", 1,
         "korvane-extract: The mass needs the surveys' volume unit: give each survey its volume unit (volume_unit in a "
         "survey list).\n"},
        {"a datum beyond any elevation", "--volume --datum 1e308 --end1 19 --end2 29 " + report, 2,
         "korvane-extract: --datum: '1e308' is too large: elevations keep 15 significant digits\n"},
    };
    for (const auto& c : options) {
        const Outcome run = Extract(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.fault << ": " << run.err;
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << c.fault;
        EXPECT_EQ(run.out, "") << c.fault;
    }
}


namespace {

// The sample and the later survey copied beside a list of both, its length
// and volume unit cells as given ("," for none, "m,m3").
std::string SampleBasin(TestFolder& folder, const std::string& units)
{
    const std::filesystem::path examples = std::filesystem::path(KORVANE_SAMPLE_REPORT).parent_path();
    for (const char* report : {"sample-report.txt", "later-survey.txt"})
        std::filesystem::copy_file(examples / report, folder.path() / report, std::filesystem::copy_options::skip_existing);
    return folder.Write("basin.csv", "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,"
                                     "convention,name\r\nsample-report.txt,2019-06-01,22,36,,,," + units + ",,\r\n"
                                     "later-survey.txt,2026-11-30,22,36,,,," + units + ",,\r\n")
        .string();
}

}  // namespace

// Surveys in metres and in feet in one capacity table: 311.68 ft is
// 95.000064 m, 314.96 ft 95.99981 m, and so on; each level written once.
TEST(KorvaneExtract, MixedUnitsWriteEachLevelOnce)
{
    TestFolder folder;
    folder.Write("metres.txt", ReportOf({{95, 10}, {96, 10}, {97, 10}}));
    folder.Write("feet.txt", ReportOf({{311.68, 300}, {314.96, 300}, {318.24, 300}}, 3.28));
    const auto list = folder.Write("mixed.csv", "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,"
                                                "convention,name\r\nmetres.txt,2000-01-01,19,29,,,,m,,,\r\n"
                                                "feet.txt,2010-01-01,19,29,,,,ft,,,\r\n")
                          .string();
    const auto metres = (folder.path() / "metres.txt").string(), feet = (folder.path() / "feet.txt").string();
    const struct {
        const char* what;
        std::string args;
    } cases[] = {
        {"the series' capacity table", "--series " + list + " --table capacity"},
        {"the comparison", kEnds + "--volume --length-unit m --compare " + feet + " --compare-length-unit ft " + metres},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, c.args);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
        const auto rows = TableOf(run.out);
        ASSERT_GE(rows.size(), 4u) << c.what << ": " << run.out;
        std::vector<std::string> levels;
        for (std::size_t r = 1; r < rows.size(); ++r)
            levels.push_back(rows[r].at(0));
        EXPECT_EQ(std::set<std::string>(levels.begin(), levels.end()).size(), levels.size()) << c.what << ": " << run.out;
        EXPECT_EQ(levels.front(), "95.000") << c.what;
        EXPECT_EQ(rows[1].at(2), "0.0") << c.what << ": each survey at its own bottom";
    }
}

// The sample read between levels: its pay volumes at a required depth of
// -3.0 with 0.5 of overdepth (worked out from its lines: the intervals
// from -3.0 up are required, -3.5 > -3.25 and -3.25 > -3.0 are the
// overdepth, 22.6 + 3.0, the rest below is not paid), and its zones.
TEST(KorvaneExtract, LevelsAndPayVolumes)
{
    TestFolder folder;
    const std::string sample = "--end1 22 --end2 36 " KORVANE_SAMPLE_REPORT;
    const Outcome pay = Extract(folder, "--required-depth -3.0 --overdepth 0.5 " + sample);
    EXPECT_EQ(pay.status, 0) << pay.err;
    EXPECT_EQ(pay.out, "Band\tCut\nRequired\t221.1\nAllowable overdepth\t25.6\nNon-pay\t83.1\nTotal cut\t329.8\n"
                       "Fill total\t110.2\n");
    // Every interval ends on a quarter: none straddles -3.0 or -3.5, and the note was said all the same.
    EXPECT_EQ(pay.err.find("divided in proportion"), std::string::npos) << pay.err;
    // -3.1 divides -3.25 > -3.0 (3.0) 0.4 above, 0.6 below; -3.6 divides -3.75 > -3.5 (0.0).
    const Outcome straddling = Extract(folder, "--required-depth -3.1 --overdepth 0.5 " + sample);
    EXPECT_EQ(straddling.out, "Band\tCut\nRequired\t222.3\nAllowable overdepth\t24.4\nNon-pay\t83.1\nTotal cut\t329.8\n"
                              "Fill total\t110.2\n");
    EXPECT_NE(straddling.err.find("divided in proportion"), std::string::npos) << straddling.err;
    // The report taken as its own survey after dredging: every band removed nothing.
    const Outcome itself = Extract(folder, "--required-depth -3 --overdepth 0.5 --after " KORVANE_SAMPLE_REPORT " " + sample);
    EXPECT_EQ(itself.status, 1);
    EXPECT_EQ(itself.out, "");
    EXPECT_EQ(itself.err, "korvane-extract: --after " KORVANE_SAMPLE_REPORT
                          " is REPORT: the survey after dredging is a file of its own\n");

    // After dredging, surveys that do not cover the sample's depths: the
    // bands over the shared depths only, or a refusal where there are none.
    std::vector<std::string> lines;
    {
        std::ifstream in(KORVANE_SAMPLE_REPORT, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line + "\n");
    }
    const auto linesOf = [&](std::size_t from, std::size_t to) {
        std::string text;
        for (std::size_t l = from; l < to; ++l)
            text += lines.at(l);
        return text;
    };
    const struct {
        const char* what;
        std::string after;
        int status;
        std::string out, err;
    } afters[] = {
        // Unchanged above -3.000, nothing below: "Overdredged 117.2" was reported.
        {"a survey from -3.000 up", linesOf(0, 5) + linesOf(13, 25), 0,
         "Band\tBefore\tAfter\tRemoved\nRequired\t221.1\t221.1\t0.0\nAllowable overdepth\t0.0\t0.0\t0.0\n"
         "Non-pay\t0.0\t0.0\t0.0\nTotal cut\t221.1\t221.1\t0.0\nFill total\t108.9\t108.9\t0.0\nPaid\t\t\t0.0\n"
         "Overdredged\t\t\t0.0\nRemaining above required depth\t\t221.1\t\n",
         "korvane-extract: The bands are computed over the depths both surveys cover, -3.000 to 0.000; left out: "
         "-5.000 to -3.000 of the survey before dredging.\n"},
        // No depth in common: "Paid 178.8" and "Overdredged -849.0" were reported.
        {"a survey of other depths", "   -20.000 >   -19.750          16.0           0.0\r\n", 1, "",
         "The two reports' depths do not overlap: there is no depth at which both have a volume to compare.\n"},
        {"a survey that only touches the bottom", "    -6.000 >    -5.000          16.0           0.0\r\n", 1, "",
         "The two reports' depths do not overlap: there is no depth at which both have a volume to compare.\n"},
    };
    for (const auto& c : afters) {
        const Outcome run = Extract(folder, "--required-depth -3 --overdepth 0.5 --after "
                                                + folder.Write("after.txt", c.after).string() + " " + sample);
        EXPECT_EQ(run.status, c.status) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_TRUE(run.err.starts_with(c.err)) << c.what << ": " << run.err;
    }

    const auto levels = folder.Write("levels.csv", "name,elevation\r\nConservation,-2\r\nDead pool,-4\r\n").string();
    const Outcome zones = Extract(folder, "--volume --levels " + levels + " --water-level -3 " + sample);
    EXPECT_EQ(zones.status, 0) << zones.err;
    EXPECT_EQ(zones.out, "Zone\tBottom\tTop\tCapacity\tStorage at -3.000\tFull %\nDead pool\t-5.000\t-4.000\t83.1\t83.1\t100.0\n"
                         "Conservation\t-4.000\t-2.000\t203.2\t25.6\t12.6\n");
    const auto beyond = folder.Write("beyond.csv", "name,elevation\r\nSurcharge,3\r\n").string();
    const Outcome refused = Extract(folder, "--volume --levels " + beyond + " " + sample);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "korvane-extract: " KORVANE_SAMPLE_REPORT ": Surcharge 3.000 lies beyond the table\n");

    const auto book = (folder.path() / "both.xlsx").string();
    EXPECT_EQ(Extract(folder, "--volume --levels " + levels + " --required-depth -3 --overdepth 0.5 --format xlsx --output "
                                  + book + " " + sample)
                  .status,
              0);
    EXPECT_TRUE(std::filesystem::exists(book));
    const Outcome two = Extract(folder, "--volume --levels " + levels + " --required-depth -3 --overdepth 0.5 " + sample);
    EXPECT_EQ(two.status, 2);
    EXPECT_EQ(Extract(folder, "--required-depth -3 " + sample).status, 2) << "the overdepth goes with it";

    // The zones of every survey of a series, and what each lost; the list
    // names its reports relative to its own folder.
    const std::string list = SampleBasin(folder, ",");
    const Outcome series = Extract(folder, "--series " + list + " --levels " + levels);
    EXPECT_EQ(series.status, 0) << series.err;
    EXPECT_EQ(series.out, "Survey\tZone\tBottom\tTop\tCapacity\tLost since first\tLost %\n"
                          "sample-report.txt 2019-06-01\tDead pool\t-5.000\t-4.000\t83.1\t\t\n"
                          "sample-report.txt 2019-06-01\tConservation\t-4.000\t-2.000\t203.2\t\t\n"
                          "later-survey.txt 2026-11-30\tDead pool\t-5.000\t-4.000\t66.4\t16.7\t20.10\n"
                          "later-survey.txt 2026-11-30\tConservation\t-4.000\t-2.000\t162.5\t40.7\t20.03\n");
}

// Every table in the output units, with the report's resolution, and every
// level typed read in the units and on the datum the tables show.
TEST(KorvaneExtract, LevelsAndPayVolumesInTheTablesUnits)
{
    TestFolder folder;
    const std::string facts = "--end1 22 --end2 36 --length-unit m --volume-unit m3 ";
    const std::string sample = facts + KORVANE_SAMPLE_REPORT;
    const struct {
        const char* what;
        std::string args, out;
    } cases[] = {
        {"pay volumes in the output units, the required depth in feet (-3 m)",
         "--required-depth -9.843 --overdepth 1.640 --output-units ft,yd3 " + sample,
         "Band\tCut (yd³)\nRequired\t289.2\nAllowable overdepth\t33.5\nNon-pay\t108.7\nTotal cut\t431.4\n"
         "Fill total\t144.1\n"},
        {"the required depth on the datum the tables show",
         "--required-depth 97 --overdepth 0.5 --datum 100 " + sample,
         "Band\tCut (m³)\nRequired\t221.1\nAllowable overdepth\t25.6\nNon-pay\t83.1\nTotal cut\t329.8\n"
         "Fill total\t110.2\n"},
        {"pay volumes keep the report's 0.1 m3 in acre-ft",
         "--required-depth -3 --overdepth 0.5 --output-units m,acre-ft " + sample,
         "Band\tCut (acre-ft)\nRequired\t0.17925\nAllowable overdepth\t0.02075\nNon-pay\t0.06737\n"
         "Total cut\t0.26737\nFill total\t0.08934\n"},
        {"fewer decimals asked for",
         "--required-depth -3 --overdepth 0.5 --output-units m,acre-ft --volume-decimals 2 " + sample,
         "Band\tCut (acre-ft)\nRequired\t0.18\nAllowable overdepth\t0.02\nNon-pay\t0.07\nTotal cut\t0.27\n"
         "Fill total\t0.09\n"},
        {"unconverted tables keep #.0 whatever is asked",
         "--required-depth -3 --overdepth 0.5 --volume-decimals 3 " + sample,
         "Band\tCut (m³)\nRequired\t221.1\nAllowable overdepth\t25.6\nNon-pay\t83.1\nTotal cut\t329.8\n"
         "Fill total\t110.2\n"},
        {"a level list in feet read into metres",
         "--volume --levels " + folder.Write("feet.csv", "name,elevation (ft)\r\nConservation,-6.56167979\r\n"
                                                         "Dead pool,-13.12335958\r\n").string() + " " + sample,
         "Zone\tBottom\tTop\tCapacity (m³)\nDead pool\t-5.000\t-4.000\t83.1\nConservation\t-4.000\t-2.000\t203.2\n"},
        {"a level list without a unit is in the shown units",
         "--volume --levels " + folder.Write("shown.csv", "name,elevation\r\nDead pool,-13.12335958\r\n").string()
             + " --output-units ft,m3 " + sample,
         "Zone\tBottom\tTop\tCapacity (m³)\nDead pool\t-16.404\t-13.123\t83.1\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, c.args);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.what;
    }
    const Outcome unitless = Extract(folder, "--end1 22 --end2 36 --volume --levels " + (folder.path() / "feet.csv").string()
                                                 + " " KORVANE_SAMPLE_REPORT);
    EXPECT_EQ(unitless.status, 1);
    EXPECT_NE(unitless.err.find("row 1: the levels are in ft, but the tables' length unit is not given"),
              std::string::npos)
        << unitless.err;
    EXPECT_EQ(Extract(folder, "--volume-decimals 16 --volume " + sample).status, 2);

    // The basin in acre-ft: the zones lose what the loss table loses, in percent of the unrounded capacities.
    const std::string list = SampleBasin(folder, "m,m3");
    const auto full = folder.Write("full.csv", "name,elevation\r\nConservation,-2\r\nFull,-0.25\r\n").string();
    const Outcome zones = Extract(folder, "--series " + list + " --levels " + full + " --water-level -3 --output-units m,acre-ft");
    EXPECT_EQ(zones.status, 0) << zones.err;
    EXPECT_EQ(zones.out, "Survey\tZone\tBottom\tTop\tCapacity (acre-ft)\tLost since first (acre-ft)\tLost %\t"
                         "Storage at -3.000 (acre-ft)\tFull %\n"
                         "sample-report.txt 2019-06-01\tConservation\t-5.000\t-2.000\t0.23211\t\t\t0.08812\t38.0\n"
                         "sample-report.txt 2019-06-01\tFull\t-2.000\t-0.250\t0.03526\t\t\t0.00000\t0.0\n"
                         "later-survey.txt 2026-11-30\tConservation\t-5.000\t-2.000\t0.18557\t0.04653\t20.05\t0.07045\t38.0\n"
                         "later-survey.txt 2026-11-30\tFull\t-2.000\t-0.250\t0.02822\t0.00705\t20.00\t0.00000\t0.0\n")
        << "57.4 m3 of 286.3 and 8.7 m3 of 43.5 lost";
    const auto top = folder.Write("top.csv", "name,elevation\r\nFull,-0.25\r\n").string();
    const Outcome whole = Extract(folder, "--series " + list + " --levels " + top + " --output-units m,acre-ft");
    const Outcome loss = Extract(folder, "--series " + list + " --output-units m,acre-ft");
    EXPECT_EQ(TableOf(whole.out)[2][6], "20.04");
    EXPECT_EQ(TableOf(loss.out)[2], (std::vector<std::string>{"later-survey.txt", "2026-11-30", "0.21379", "0.05359",
                                                              "0.05359", "7.50", "7.50", "0.00715", "0.00715", "20.04",
                                                              "2.673"}));
#if defined(KORVANE_XLSX) && !defined(_WIN32)  // read back by Python, which runs outside Wine
    // The workbook stores the digits written, with a format that shows them (it stored 0.3 as 0.0).
    const std::string book = (folder.path() / "basin.xlsx").string();
    ASSERT_EQ(Extract(folder, "--series " + list + " --output-units m,acre-ft --format xlsx --output " + book).status, 0);
    const std::string command =
        std::string("python3 ") + KORVANE_READ_XLSX + " " + book + " >" + (folder.path() / "read.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string read = folder.Read("read.txt");
    const std::string lossSheet = read.substr(read.find("sheet: Loss\n"));
    EXPECT_NE(lossSheet.find("C3 number 0.21379 format=0.00000\n"), std::string::npos) << lossSheet.substr(0, 1200);
#endif
}

namespace {

// A survey list of the example basin's two surveys, in metres and `volumeUnit`.
std::string ExamplesList(const TestFolder& folder, const std::string& volumeUnit)
{
    // The reports copied beside the list: under Wine the examples' own path
    // would name another drive.
    const std::filesystem::path examples = std::filesystem::path(KORVANE_SAMPLE_REPORT).parent_path();
    for (const char* report : {"sample-report.txt", "later-survey.txt"})
        std::filesystem::copy_file(examples / report, folder.path() / report, std::filesystem::copy_options::skip_existing);
    const std::string facts = ",22,36,,up,,m," + volumeUnit + ",point,";
    return folder
        .Write("list.csv", "file,date,end1,end2,datum,direction,datum_name,length_unit,volume_unit,convention,name\n"
                           "sample-report.txt,2019-05-01" + facts + "Sample\n"
                           "later-survey.txt,2026-11-30" + facts + "Later survey\n")
        .string();
}

#if defined(KORVANE_XLSX) && !defined(_WIN32)
// The names of a workbook's sheets, each followed by "; "; empty where it cannot be read.
std::string SheetNamesOf(const TestFolder& folder, const std::string& book)
{
    const std::string command =
        std::string("python3 ") + KORVANE_READ_XLSX + " " + book + " >" + (folder.path() / "read.txt").string();
    if (std::system(command.c_str()) != 0)
        return "";
    std::string sheets;
    std::istringstream read(folder.Read("read.txt"));
    for (std::string line; std::getline(read, line);)
        if (line.rfind("sheet: ", 0) == 0)
            sheets += line.substr(7) + "; ";
    return sheets;
}
#endif

}  // namespace

// The example basin gives the tables that --series, --levels and
// --required-depth give for the same surveys and choices; its mistakes are
// told with the basin file's line.
TEST(KorvaneExtract, BasinFileGivesTheTablesOfItsOptions)
{
    TestFolder folder;
    // The example basin copied beside its reports, as a user keeps it: the
    // files it names are found from its own folder.
    const std::filesystem::path examples = std::filesystem::path(KORVANE_SAMPLE_REPORT).parent_path();
    for (const char* file : {"basin.txt", "sample-report.txt", "later-survey.txt"})
        std::filesystem::copy_file(examples / file, folder.path() / file, std::filesystem::copy_options::skip_existing);
    const std::string basin = (folder.path() / "basin.txt").string();
    const std::string sample = (folder.path() / "sample-report.txt").string();
    const std::string later = (folder.path() / "later-survey.txt").string();
    const std::string list = ExamplesList(folder, "m3");
    const std::string levels = folder.Write("levels.csv", "name,elevation\nDead pool,-3.5\nConservation,-1.5\n").string();
    const std::string series = "--series " + list + " --step 0.5 --projected-date 2040-01-01 --dry-density 1200kg/m3 ";
    const struct {
        const char* table;
        std::string same;
    } cases[] = {
        {"loss", series + "--table loss"},
        {"capacity", series + "--table capacity"},
        {"projection", series + "--table projection"},
        {"distribution", series + "--table distribution"},
        {"projected-curve", series + "--table projected-curve"},
        {"zones", series + "--levels " + levels + " --water-level -2"},
        {"pay", "--end1 22 --end2 36 --length-unit m --volume-unit m3 --required-depth -3 --overdepth 0.5 " + later},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, "--basin " + basin + " --table " + c.table);
        const Outcome same = Extract(folder, c.same);
        ASSERT_EQ(same.status, 0) << c.table << ": " << same.err;
        EXPECT_EQ(run.status, 0) << c.table << ": " << run.err;
        EXPECT_EQ(run.out, same.out) << c.table;
        EXPECT_GT(TableOf(run.out).size(), 1u) << c.table;
    }
    EXPECT_EQ(Extract(folder, "--basin " + basin).out, Extract(folder, series).out) << "the loss table by default";
    // A step of 0.5 m over tables in ft: the rows of the tables in m, the
    // bottom one included, where the step saved as ten digits in ft lost it.
    const std::string inFeet =
        folder.Write("feet.txt", folder.Read("basin.txt") + "output_length_unit = ft\nstep_unit = m\n").string();
    const auto metres = TableOf(Extract(folder, "--basin " + basin + " --table capacity").out);
    const auto feet = TableOf(Extract(folder, "--basin " + inFeet + " --table capacity").out);
    ASSERT_EQ(feet.size(), metres.size());
    EXPECT_EQ(feet.at(1), (std::vector<std::string>{"-16.404", "0.0", "0.0"}));

#if defined(KORVANE_XLSX) && !defined(_WIN32)
    const auto book = (folder.path() / "basin.xlsx").string();
    const Outcome workbook = Extract(folder, "--basin " + basin + " --format xlsx --output " + book);
    ASSERT_EQ(workbook.status, 0) << workbook.err;
    const std::string sheets = SheetNamesOf(folder, book);
    // The sheets in the order the basin window lists its tables ("Zones" came first).
    EXPECT_EQ(sheets, "Capacity by survey; Loss; Projection; Sediment distribution; Projected capacity; Zones; "
                      "Pay volumes; ");
#endif

    const std::string survey = "[survey]\nfile = " + sample + "\ndate = 2019-05-01\nend1 = 22\nend2 = 36\n";
    const std::string other = "[survey]\nfile = " + later + "\ndate = 2026-11-30\nend1 = 22\nend2 = 36\n";
    const struct {
        const char* fault;
        std::string basin, args;
        int status;
        std::string err;
    } mistakes[] = {
        {"an option the basin gives", "", "--step 1", 2, "--step goes without --basin"},
        {"a report beside the basin", "", sample, 2, "REPORT goes without --basin"},
        {"a basin file that is not there", "", "", 1, "There is an error opening the file"},
        {"a mistake in the file, with its line", "Korvane basin 1\n" + survey + "direction = sideways\n", "", 1,
         "b.txt: line 7: direction 'sideways' is neither up nor down\n"},
        // A table that cannot be made is told as the basin window's message strip tells it.
        {"zones without levels", "Korvane basin 1\n" + survey + other, "--table zones", 1,
         "b.txt: Zones: Add a level.\n"},
        {"pay volumes without a prism", "Korvane basin 1\n" + survey + other, "--table pay", 1,
         "b.txt: Pay volumes: Give the required depth and the overdepth.\n"},
        {"a projected curve without its date", "Korvane basin 1\n" + survey + other, "--table projected-curve", 1,
         "b.txt: Projected capacity: Type the projected date.\n"},
        {"a series of one survey", "Korvane basin 1\n" + survey, "", 1,
         "b.txt: Loss: Add another survey: a series takes two surveys or more.\n"},
        // The latest survey as the survey after dredging too: every band removed nothing.
        {"the latest survey as the survey after dredging",
         "Korvane basin 1\n" + survey + other + "[basin]\nrequired_depth = -3\noverdepth = 0.5\nafter = " + later + "\n",
         "--table pay", 1,
         "later-survey.txt, the survey after dredging, is the survey of row 2: the survey after dredging is a file of its own"},
        {"two surveys of one date", "Korvane basin 1\n" + survey + other.substr(0, other.find("date")) + "date = 2019-05-01\nend1 = 1\nend2 = 2\n",
         "", 1, "are both of 2019-05-01"},
        {"levels in feet where the tables have no unit",
         "Korvane basin 1\n" + survey + other + "[level]\nname = a\nelevation = 1\n[basin]\nlevel_unit = ft\n",
         "--table zones", 1, "the levels are in ft, but the tables' length unit is not given"},
    };
    for (const auto& m : mistakes) {
        const std::string file = m.basin.empty() && m.status == 1 ? (folder.path() / "missing.txt").string()
                                 : m.basin.empty()                 ? basin
                                                                   : folder.Write("b.txt", m.basin).string();
        const Outcome run = Extract(folder, "--basin " + file + " " + m.args);
        EXPECT_EQ(run.status, m.status) << m.fault << ": " << run.err;
        EXPECT_NE(run.err.find(m.err), std::string::npos) << m.fault << ": " << run.err;
        EXPECT_EQ(run.out, "") << m.fault;
    }
    // The basin's volume decimals cap its converted volumes as --volume-decimals does (they were not kept).
    const std::string units = "length_unit = m\nvolume_unit = m3\n";
    const std::string inAcreFeet = "Korvane basin 1\n" + survey + "name = Sample\n" + units + other
                                   + "name = Later survey\n" + units
                                   + "[basin]\noutput_length_unit = m\noutput_volume_unit = acre-ft\n";
    const Outcome capped = Extract(folder, "--basin " + folder.Write("b.txt", inAcreFeet + "volume_decimals = 2\n").string());
    const Outcome asked = Extract(folder, "--series " + list + " --output-units m,acre-ft --volume-decimals 2");
    ASSERT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(capped.status, 0) << capped.err;
    EXPECT_EQ(capped.out, asked.out);
    EXPECT_NE(capped.out, Extract(folder, "--basin " + folder.Write("b.txt", inAcreFeet).string()).out)
        << "without them the volumes keep the report's resolution";
    // The basin's own tables are no tables of a survey list.
    const Outcome zones = Extract(folder, "--series " + list + " --table zones");
    EXPECT_EQ(zones.status, 2);
    EXPECT_NE(zones.err.find("--table zones needs --basin"), std::string::npos) << zones.err;
}

// What the basin window's message strip says of a basin is told on stderr:
// the defaults chosen and each table's note beside the tables written, and
// in a workbook each table that cannot be made, left out with its reason.
TEST(KorvaneExtract, BasinToldAsItsWindowTellsIt)
{
    TestFolder folder;
    const std::filesystem::path examples = std::filesystem::path(KORVANE_SAMPLE_REPORT).parent_path();
    for (const char* file : {"basin.txt", "sample-report.txt", "later-survey.txt"})
        std::filesystem::copy_file(examples / file, folder.path() / file, std::filesystem::copy_options::skip_existing);
    const std::string example = folder.Read("basin.txt");
    const std::string early = "--basin "
                              + folder.Write("early.txt", example.substr(0, example.find("projected_date")) +
                                                              "projected_date = 2020-01-01\n").string();
    const std::string reference = "korvane-extract: Reference elevation: 0.000 m, the highest level every survey reaches.\n";
    const struct {
        const char* fault;
        std::string args;
        int status;
        std::vector<std::string> told;  // lines stderr holds
    } cases[] = {
        // The reference and the target chosen were said nowhere.
        {"the defaults beside the table", "--basin " + (folder.path() / "basin.txt").string() + " --table loss", 0,
         {reference, "korvane-extract: Target: 50% of the first survey's capacity.\n"}},
        // A projected date before the last survey refused every table, where the window shows all but one.
        {"a projected date too early, another table asked for", early + " --table loss", 0, {reference}},
        {"a projected date too early, its table asked for", early + " --table projected-curve", 1,
         {"early.txt: Projected capacity: The projected date 2020-01-01 lies before the last survey, of 2026-11-30.\n"}},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.fault << ": " << run.err;
        for (const std::string& line : c.told)
            EXPECT_NE(run.err.find(line), std::string::npos) << c.fault << ": " << run.err;
        EXPECT_EQ(run.out.empty(), c.status != 0) << c.fault;
        if (c.status != 0) {
            EXPECT_EQ(run.err.find(reference), std::string::npos) << c.fault << ": no defaults without a table";
        }
    }

#if defined(KORVANE_XLSX) && !defined(_WIN32)
    // The example basin without its levels, projected date and pay prism: the workbook holds
    // the tables that can be made; each other is told with its reason (they were left out unsaid).
    const std::string bare = folder.Write("bare.txt", example.substr(0, example.find("[level]")) + "[basin]\nstep = 0.5\n")
                                 .string();
    const auto book = (folder.path() / "bare.xlsx").string();
    const Outcome workbook = Extract(folder, "--basin " + bare + " --format xlsx --output " + book);
    ASSERT_EQ(workbook.status, 0) << workbook.err;
    for (const char* line : {"korvane-extract: Projected capacity: Type the projected date.\n",
                             "korvane-extract: Zones: Add a level.\n",
                             "korvane-extract: Pay volumes: Give the required depth and the overdepth.\n"})
        EXPECT_NE(workbook.err.find(line), std::string::npos) << workbook.err;
    const std::string sheets = SheetNamesOf(folder, book);
    EXPECT_EQ(sheets, "Capacity by survey; Loss; Projection; Sediment distribution; ");
#endif
}

// A dry density whose masses are too large for a number is refused, from
// the command line and from a basin file; one whose masses are numbers is
// written, however large. The examples' surveys in acre-ft lose 66.1.
TEST(KorvaneExtract, ADensityWhoseMassesAreNoNumbersIsRefused)
{
    TestFolder folder;
    const std::string list = ExamplesList(folder, "acre-ft");  // copies the reports beside it
    const std::string sample = (folder.path() / "sample-report.txt").string();
    const std::string later = (folder.path() / "later-survey.txt").string();
    const auto basin = [&](const std::string& density) {
        std::string text = "Korvane basin 1\n";
        for (const auto& [file, date] : {std::pair{sample, "2019-05-01"}, std::pair{later, "2026-11-30"}})
            text += "[survey]\nfile = " + file + "\ndate = " + date + "\nend1 = 22\nend2 = 36\nvolume_unit = acre-ft\n";
        return "--basin " + folder.Write("basin.txt", text + "[basin]\ndry_density = " + density + "\n").string();
    };
    const std::string tooLarge = "The dry density 1e+307kg/m3 makes the masses lost too large for a number.\n";
    // A basin's table that cannot be made is named by its file and table.
    const std::string tooLargeInBasin =
        "korvane-extract: " + (folder.path() / "basin.txt").string() + ": Loss: " + tooLarge;
    const struct {
        const char* fault;
        std::string args;
        int status;
        std::string err;
    } cases[] = {
        // The mass cells were left empty, exit 0.
        {"--dry-density whose masses are no numbers", "--series " + list + " --dry-density 1e307kg/m3", 1, "korvane-extract: " + tooLarge},
        {"a basin's dry_density whose masses are no numbers", basin("1e307kg/m3"), 1, tooLargeInBasin},
        // The density times the volume passed the largest number before it was divided.
        {"masses that are numbers, from a density near the largest", "--series " + list + " --dry-density 1e306kg/m3", 0,
         ""},
    };
    for (const auto& c : cases) {
        const Outcome run = Extract(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.fault << ": " << run.err;
        EXPECT_EQ(run.err, c.err) << c.fault;
        if (c.status == 0) {
            const auto table = TableOf(run.out);
            ASSERT_EQ(table.size(), 3u) << c.fault;
            EXPECT_EQ(table[2].at(11).substr(0, 3), "815") << c.fault << ": " << run.out;
        } else {
            EXPECT_EQ(run.out, "") << c.fault;
        }
    }
}
