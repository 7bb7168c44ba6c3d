// The index database on a real PostgreSQL server (started for the test): copied from the demo
// installation, it answers every lookup and every statistics run exactly as the file does and
// deletes the same records; the console program moves an installation onto it, works there and
// moves it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "compare/Comparison.h"
#include "platform/PgIndexCursor.h"
#include "platform/Profile.h"
#include "platform/ScriptedDesktop.h"
#include "risk/IndexSeries.h"
#include "startup/Databases.h"
#include "statind/PeriodStatistics.h"
#include "support/CliRun.h"
#include "support/FaultRelay.h"
#include "support/PgServer.h"
#include "support/SeriesComparison.h"
#include "support/SmallInstallation.h"
#include "utilities/IndexCopy.h"

namespace {

using testsupport::CliRun;
using testsupport::DemoIndex;
using testsupport::PgServer;

// Every record of the server's indici as DemoIndex::contents writes the file's, sorted.
std::vector<std::string> serverContents(platform::PgConnection& server) {
  std::vector<std::string> lines;
  for (const auto& row : server.run("SELECT indprodotto, inddata::text, indvaloremon FROM indici"))
    lines.push_back(platform::valueText(row.at(0)) + "|" + platform::valueText(row.at(1)) + "|" +
                    platform::valueText(row.at(2)));
  std::sort(lines.begin(), lines.end());
  return lines;
}

long long recordCount(platform::PgConnection& server) {
  return std::get<std::int64_t>(server.run("SELECT count(*) FROM indici").front().at(0));
}

std::vector<std::string> sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A run's whole result as text, for comparing runs.
std::string describe(const statind::StatResult& result) {
  std::string text;
  for (const auto& s : result.summary)
    text += s.LbAnno + "|" + s.LbVal1 + "|" + s.LbVal2 + "|" + s.LbDiff + "|" + s.LbPerc + "|" +
            s.LbParz + (s.LbDiffRed ? "|R\n" : "|\n");
  for (const auto& c : result.captions) text += c + "|";
  for (const auto& r : result.rows)
    text.append(1, '\n') +=
        r.Data + "|" + r.indice + "|" + r.Percento1 + "|" + r.Percento2 + "|" + r.Percento3;
  for (const auto& p : result.chart.points)
    text.append(1, '\n') +=
        p.label.value_or("-") + "=" + (p.value ? std::to_string(*p.value) : std::string(1, '-'));
  return text;
}

std::string describe(const compare::CompareResult& result) {
  std::string text;
  for (const auto& r : result.rows)
    text += std::to_string(r.year) + "|" + r.start + "|" + r.end + "|" +
            (r.change ? std::to_string(*r.change) : "-") + "\n";
  for (const auto& p : result.chart.points)
    text += p.label.value_or("-") + "=" +
            (p.value ? std::to_string(*p.value) : std::string(1, '-')) + "\n";
  return text;
}

class IndexServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PgServer::available()) GTEST_SKIP() << "PostgreSQL 15 server programs not installed";
    server_ = std::make_unique<PgServer>();
  }
  std::unique_ptr<PgServer> server_;
};

TEST_F(IndexServerTest, CopiedDemoAnswersEveryLookupAndRunAsTheFileAndDeletesTheSame) {
  DemoIndex demo;
  auto server = platform::PgConnection::open(server_->createDatabase("indici_demo"));
  {
    auto file = platform::Database::open(demo.indexPath);
    const auto copied = utilities::copyIndexToServer(*file, *server, {});
    EXPECT_EQ(copied.copied, static_cast<long long>(DemoIndex::contents(*file).size()));
  }
  auto file = platform::Database::open(demo.indexPath);
  auto fileTable = file->openTable("Indici");
  fileTable->setIndex("primaria");
  platform::PgIndexCursor serverTable(*server);

  // Statistics runs first, while the zeros are still there to be deleted.
  auto work = platform::Database::open(demo.result.workFolder + "/DEMO/WorkDV.mdb");
  platform::ScriptedDesktop desktop;
  indexdata::IndexLookup onFile(*demo.dataDb, *fileTable, "#,###,###,##0.00");
  indexdata::IndexLookup onServer(*demo.dataDb, serverTable, "#,###,###,##0.00");
  const auto today = platform::dayNumber(2026, 12, 6);
  long long mostStatements = 0;
  for (const std::string code :
       {"ZERI", "FISSO", "ERR999", "MID2009", "END2016", "NOIND", "DATA1900", "GESTSEP", "zeri"}) {
    const auto range = statind::productRange(onFile, code, today);
    ASSERT_TRUE(range.has_value()) << code;
    for (const auto& [year, month] :
         {std::pair{2012, 0}, {2012, 3}, {2018, 11}, {2014, 6}, {2016, 0}, {2009, 4}, {2026, 0}}) {
      for (const auto rule : {statind::StartRule::FirstUseful, statind::StartRule::Previous}) {
        SCOPED_TRACE(code + " " + std::to_string(year) + "/" + std::to_string(month));
        const statind::StatParams params{code, year, month, rule, *range};
        statind::StatContext fileContext{onFile, *work, desktop};
        statind::StatContext serverContext{onServer, *work, desktop};
        const auto expected = describe(statind::runStatistics(fileContext, params));
        const auto records = recordCount(*server);
        const auto before = server->statements();
        EXPECT_EQ(describe(statind::runStatistics(serverContext, params)), expected);
        // At most 5 round trips a run; a run that deletes zero records takes two more for each.
        const auto statements = server->statements() - before;
        EXPECT_LE(statements, 5 + 2 * (records - recordCount(*server)));
        mostStatements = std::max(mostStatements, statements);
      }
    }
    {
      SCOPED_TRACE(code + " risk series");
      auto fromFile = risk::IndexSeries::read(onFile, code, statind::StartRule::FirstUseful);
      auto fromServer = risk::IndexSeries::read(onServer, code, statind::StartRule::FirstUseful);
      ASSERT_EQ(fromServer.usable().size(), fromFile.usable().size());
      for (std::size_t i = 0; i < fromFile.usable().size(); ++i) {
        EXPECT_EQ(fromServer.usable()[i].date, fromFile.usable()[i].date);
        EXPECT_EQ(fromServer.usable()[i].value, fromFile.usable()[i].value);
      }
      EXPECT_EQ(fromServer.valueByRule(), fromFile.valueByRule());
    }
    for (const int month : {0, 3, 11}) {
      SCOPED_TRACE(code + " comparison of month " + std::to_string(month));
      const compare::CompareParams params{
          code, 2001, 2026, month, statind::StartRule::FirstUseful, false, *range, 19320};
      const auto expected = describe(compare::runComparison(onFile, params));
      const auto before = server->statements();
      EXPECT_EQ(describe(compare::runComparison(onServer, params)), expected);
      EXPECT_LE(server->statements() - before, 5);
    }
  }
  EXPECT_EQ(mostStatements, 7);  // the run that deleted the two zeros of March 2012

  demo.compare(*fileTable, serverTable);
  EXPECT_EQ(serverContents(*server), sorted(DemoIndex::contents(*file)));
}

TEST_F(IndexServerTest, AnInstallationMovesToTheServerAndEightDesksReportAsWithTheFile) {
  DemoIndex demo;
  const std::string ini = "--ini '" + demo.result.iniPath + "' ";
  const std::string uri = server_->createDatabase("ufficio");

  const CliRun copied = CliRun::of("index-copy " + ini + "--to " + uri, "2>/dev/null");
  ASSERT_EQ(copied.exitCode, 0) << copied.output;
  EXPECT_EQ(copied.output.rfind("copiati ", 0), 0u) << copied.output;
  const CliRun again = CliRun::of("index-copy " + ini + "--to " + uri, "2>&1 >/dev/null");
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_NE(again.output.find("contiene già"), std::string::npos) << again.output;
  EXPECT_EQ(CliRun::of("index-copy " + ini + "--replace --to " + uri).exitCode, 0);

  // What each desk sees with the file; these runs delete the zeros they meet in the file.
  const std::vector<std::string> runs = {
      "report --product ZERI --year 2012 --month 3 --format json",
      "report --product zeri --year 2012 --format json",
      "report --product ZERI --year 2018 --month 11 --format json --start-rule previous",
      "report --product ERR999 --year 2014 --format csv",
      "report --product FISSO --year 2010 --month 2 --format json",
      "report --product MID2009 --year 2009 --format json",
      "value --product DATA1900 --date 01/01/1850 --format json",
      "report --product END2016 --format json"};
  std::vector<std::string> withFile;
  for (const auto& run : runs) {
    const CliRun alone = CliRun::of(run + " " + ini, "2>&1");
    ASSERT_EQ(alone.exitCode, 0) << run << alone.output;
    withFile.push_back(alone.output);
  }

  platform::writeIni(demo.result.iniPath, "PATH", "INDICI_DB", uri);
  const auto info = nlohmann::json::parse(CliRun::of("info --format json " + ini, "").output);
  EXPECT_EQ(info["databases"]["indexServer"], uri);
  EXPECT_EQ(info["validAttachments"], startup::expectedAttachmentCount(true));

  // Eight desks at once on the server: each sees what it saw with the file, and together they
  // delete exactly what the file lost (a record two desks meet is deleted once, and no desk
  // waits for another: a lock held longer than a second would fail its run).
  std::vector<std::FILE*> pipes;
  for (const auto& run : runs) pipes.push_back(CliRun::start(run + " " + ini, "2>&1"));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const CliRun desk = CliRun::finish(pipes[i]);
    EXPECT_EQ(desk.exitCode, 0) << runs[i];
    EXPECT_EQ(desk.output, withFile[i]) << runs[i];
  }
  auto server = platform::PgConnection::open(uri);
  auto file = platform::Database::open(demo.indexPath);
  EXPECT_EQ(serverContents(*server), sorted(DemoIndex::contents(*file)));

  // A server that cannot be reached, and one that refuses the login: the opening failure, with
  // the server's reason and never the password.
  const std::string closed = "postgresql://statind@127.0.0.1:1/ufficio";
  platform::writeIni(demo.result.iniPath, "PATH", "INDICI_DB", closed);
  const CliRun unreachable = CliRun::of("info " + ini, "2>&1 >/dev/null");
  EXPECT_EQ(unreachable.exitCode, 2);
  EXPECT_NE(unreachable.output.find("DATABASE " + closed + " NON ACCESSIBILE\n"), std::string::npos)
      << unreachable.output;
  EXPECT_NE(unreachable.output.find("Connection refused"), std::string::npos);
  const std::string stranger =
      "postgresql://intruso:segreta@127.0.0.1:" + std::to_string(server_->port()) + "/ufficio";
  platform::writeIni(demo.result.iniPath, "PATH", "INDICI_DB", stranger);
  const CliRun refused = CliRun::of("info " + ini, "2>&1 >/dev/null");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("intruso:***@"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("role \"intruso\" does not exist"), std::string::npos);
  EXPECT_EQ(refused.output.find("segreta"), std::string::npos);
}

// Every record of a file's Indici, all four fields, in the file's own order.
std::vector<std::string> fileRecords(const std::string& path) {
  std::vector<std::string> lines;
  auto db = platform::Database::open(path);
  for (const auto& row : db->snapshot("SELECT * FROM Indici ORDER BY rowid")) {
    std::string line;
    for (std::size_t i = 0; i < 4; ++i) {
      line += platform::isNull(row.at(i)) ? std::string("Null") : platform::valueText(row.at(i));
      line += '|';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

TEST_F(IndexServerTest, AnInstallationComesBackFromTheServerWithItsRecordsAndFigures) {
  DemoIndex office;
  const std::string uri = server_->createDatabase("ritorno");
  const auto original = fileRecords(office.indexPath);
  ASSERT_EQ(CliRun::of("index-copy --ini '" + office.result.iniPath + "' --to " + uri).exitCode, 0);

  // Another desk's installation, pointing at the server: its file holds records of its own.
  DemoIndex desk;
  const std::string ini = "--ini '" + desk.result.iniPath + "' ";
  {
    auto file = platform::Database::open(desk.indexPath);
    file->execute("DELETE FROM Indici WHERE IndProdotto = 'FISSO'");
  }
  const auto own = fileRecords(desk.indexPath);
  platform::writeIni(desk.result.iniPath, "PATH", "INDICI_DB", uri);
  const CliRun refused = CliRun::of("index-copy " + ini + "--from " + uri, "2>&1 >/dev/null");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("il file " + desk.indexPath + " contiene già"), std::string::npos)
      << refused.output;
  EXPECT_EQ(fileRecords(desk.indexPath), own);
  EXPECT_EQ(CliRun::of("index-copy " + ini + "--to " + uri + " --from " + uri).exitCode, 64);

  // Back with INDICI_DB already removed: the same records, Nulls and order of ties included.
  platform::writeIni(desk.result.iniPath, "PATH", "INDICI_DB", "");
  const CliRun back = CliRun::of("index-copy " + ini + "--replace --from " + uri, "2>/dev/null");
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(back.output,
            "copiati " + std::to_string(original.size()) + " indici in " + desk.indexPath + "\n");
  EXPECT_EQ(fileRecords(desk.indexPath), original);

  for (const std::string run :
       {"report --product ZERI --year 2012 --month 3 --format json",
        "report --product ZERI --year 2016 --format csv", "report --product FISSO --format json",
        "report --product MID2009 --year 2009 --start-rule previous --format json"}) {
    const CliRun expected = CliRun::of(run + " --ini '" + office.result.iniPath + "'");
    EXPECT_EQ(expected.exitCode, 0) << run << expected.output;
    EXPECT_EQ(CliRun::of(run + " " + ini).output, expected.output) << run;
  }
}

}  // namespace

namespace {

// A small office: product P1 with March 2010 and PIÙ01, whose code the suite's older programs
// stored in Windows-1252, with the same records doubled.
struct SmallOffice : testsupport::SmallInstallation {
  SmallOffice() {
    platform::Database::open(base + "OPER/DatiDV.mdb")
        ->execute(
            "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici) VALUES "
            "('P1', 'Fondo', 'EUR', 0), (CAST(X'5049D93031' AS TEXT), 'Fondo', 'EUR', 0)");
    auto index = platform::Database::open(base + "IndiciDV.mdb");
    for (auto d = platform::dayNumber(2010, 3, 1); d <= platform::dayNumber(2010, 3, 31); ++d)
      index->execute(
          "INSERT INTO Indici (IndProdotto, IndData, IndValoreMon) VALUES ('P1', ?1, ?2), "
          "(CAST(X'5049D93031' AS TEXT), ?1, ?2 * 2)",
          {platform::isoDate(d), 10 + (d % 17) / 8.0});
  }
};

}  // namespace

// A table the office made itself with other column types: the copy refuses what would round
// its values, and a run reads what the table holds exactly or refuses it, also after the table
// changed on the server, and never shows a wrong figure. The copy writes codes as UTF-8 while
// the product table stays in the file in Windows-1252: PIÙ01 is still found by what it shows.
TEST_F(IndexServerTest, AServerTableOfOtherColumnTypesIsReadExactlyOrRefused) {
  SmallOffice office;
  const std::string ini = " --ini '" + office.ini + "'";
  const std::vector<std::string> reports = {
      "report --product P1 --year 2010 --month 3 --format json" + ini,
      "report --product PIÙ01 --year 2010 --month 3 --format csv" + ini};
  std::vector<std::string> withFile;
  for (const auto& report : reports) {
    const CliRun alone = CliRun::of(report, "2>&1");
    ASSERT_EQ(alone.exitCode, 0) << alone.output;
    withFile.push_back(alone.output);
  }
  const auto sameAsWithFile = [&] {
    for (std::size_t i = 0; i < reports.size(); ++i)
      EXPECT_EQ(CliRun::of(reports[i], "2>&1").output, withFile[i]) << reports[i];
  };

  const std::string odd = server_->createDatabase("tipi");
  server_->execute(
      "CREATE TABLE indici (indprodotto text NOT NULL, inddata date NOT NULL, indvaloremon real, "
      "indvalore real)",
      "tipi");
  const CliRun refused = CliRun::of("index-copy --to " + odd + ini, "2>&1 >/dev/null");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("indvaloremon real (serve double precision), indvalore real "
                                "(serve double precision)"),
            std::string::npos)
      << refused.output;

  const std::string uri = server_->createDatabase("ufficio");
  ASSERT_EQ(CliRun::of("index-copy --to " + uri + ini).exitCode, 0);
  office.set("PATH", "INDICI_DB", uri);
  sameAsWithFile();
  server_->execute("ALTER TABLE indici ALTER COLUMN indvaloremon TYPE numeric", "ufficio");
  sameAsWithFile();
  server_->execute("ALTER TABLE indici ALTER COLUMN inddata TYPE timestamp", "ufficio");
  const CliRun unreadable = CliRun::of(reports[0], "2>&1 >/dev/null");
  EXPECT_EQ(unreadable.exitCode, 2);
  EXPECT_NE(unreadable.output.find("inddata timestamp without time zone (serve date)"),
            std::string::npos)
      << unreadable.output;
}

// A server that falls silent, closes or resets the connection in the middle of a run (through a
// relay that turns bad after a given number of bytes): the run ends within the configured wait
// with a message naming the server, and never hangs.
TEST_F(IndexServerTest, AServerThatFailsInTheMiddleOfARunEndsItWithAMessage) {
  using Fault = testsupport::FaultRelay::Fault;
  SmallOffice office;
  const std::string ini = " --ini '" + office.ini + "'";
  ASSERT_EQ(CliRun::of("index-copy --to " + server_->createDatabase("guasti") + ini).exitCode, 0);
  office.set("PATH", "INDICI_DB_ATTESA", "2");
  const auto through = [&](const testsupport::FaultRelay& relay) {
    const std::string server = "127.0.0.1:" + std::to_string(relay.port());
    office.set("PATH", "INDICI_DB", "postgresql://statind@" + server + "/guasti");
    // timeout ends a run that would hang, so that the test itself never does.
    const CliRun run = CliRun::of("report --product P1 --year 2010 --month 3 --format json" + ini,
                                  "2>&1 >/dev/null", "timeout 60");
    return std::pair{run, server};
  };
  long long whole = 0;
  {
    testsupport::FaultRelay relay(server_->port());
    ASSERT_EQ(through(relay).first.exitCode, 0);
    whole = relay.bytesFromServer();
  }
  for (const Fault fault : {Fault::Stall, Fault::Drop, Fault::Reset}) {
    for (const long long after : {600LL, whole / 2}) {
      testsupport::FaultRelay relay(server_->port(), fault, after);
      const auto [run, server] = through(relay);
      SCOPED_TRACE(std::to_string(static_cast<int>(fault)) + " after " + std::to_string(after) +
                   " of " + std::to_string(whole) + " bytes: " + run.output);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.output.find(server), std::string::npos);
      if (fault == Fault::Stall) {
        EXPECT_NE(run.output.find("non risponde da 2 secondi"), std::string::npos);
      }
    }
  }
}
