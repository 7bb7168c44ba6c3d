// The update dialog against a real HTTP server of the test on 127.0.0.1: the three outcomes,
// the update list, the release notes, the updater's download and start, and the bounds of
// the network waits.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "../../support/TempFolder.h"
#include "platform/Profile.h"
#include "platform/ScriptedDesktop.h"
#include "platform/Version.h"
#include "platform/ui/QtDesktop.h"
#include "platform/ui/Twips.h"
#include "startup/ui/AppContext.h"
#include "update/AggiornaLayout.h"
#include "update/UpdaterCheck.h"
#include "update/VersionPage.h"
#include "update/ui/Aggiorna.h"
#include "update/ui/CheckForUpdates.h"

namespace {

// A certificate made for these tests, signed by itself: no client may trust it.
const QByteArray kSelfSignedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBgDCCASWgAwIBAgIUaEdWOsFFPyeZtmF3lEbZxwayEP4wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNjIyNTUzMFoYDzIxMjYxMTEy
MjI1NTMwWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQQ7ZOD34h0MRbPoDJ7X9/RlwcbBZG6FqfzmMGnXKq/B0t5H3meP1EB
s4Qiw376sFsbPTN/w/hP/n0by0rjtEYvo1MwUTAdBgNVHQ4EFgQUAcoBUmVBXiAQ
SHOdz+gDq2HcuowwHwYDVR0jBBgwFoAUAcoBUmVBXiAQSHOdz+gDq2HcuowwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEAhY8fWLlzR7iufyNUDt3r
7xR6/5bTFN1HHLIvPXAY/E0CIQCUwKN9WDRphMdkXRFWtXAfI4W5sp+/O9963H3v
F2mPfw==
-----END CERTIFICATE-----
)";
const QByteArray kSelfSignedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg6TN0yuAKKPWc++Yd
YRwaard0ItjH9jUT6V/0UfEEfMOhRANCAAQQ7ZOD34h0MRbPoDJ7X9/RlwcbBZG6
FqfzmMGnXKq/B0t5H3meP1EBs4Qiw376sFsbPTN/w/hP/n0by0rjtEYv
-----END PRIVATE KEY-----
)";

// Answers GETs by path: a status and body, or a stall after the header (and `body`) when
// `stall` is set. Unknown paths get 404.
class TestServer {
 public:
  struct Page {
    int status = 200;
    QByteArray body;
    bool stall = false;
    qint64 announced = -1;  // the Content-Length sent, when not the body's own
  };

  TestServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection())
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [this, socket] { answer(socket); });
    });
  }
  // "127.0.0.1:port/" + path, as the configuration names a site.
  std::string site(const std::string& path = "") const {
    return "127.0.0.1:" + std::to_string(server_.serverPort()) + "/" + path;
  }
  std::map<QByteArray, Page> pages;

 private:
  void answer(QTcpSocket* socket) {
    QByteArray& request = received_[socket];
    request += socket->readAll();
    if (!request.contains("\r\n\r\n")) return;
    const QByteArray path = request.split(' ').value(1);
    const auto found = pages.find(path);
    const Page page = found == pages.end() ? Page{404, "<P>Not Found</P>"} : found->second;
    const QByteArray length = QByteArray::number(
        page.announced >= 0 ? page.announced : page.body.size() + (page.stall ? 1000 : 0));
    socket->write("HTTP/1.1 " + QByteArray::number(page.status) +
                  (page.status == 200 ? " OK" : " Err") + "\r\nContent-Length: " + length +
                  "\r\nConnection: close\r\n\r\n" + page.body);
    if (!page.stall) socket->disconnectFromHost();
  }

  QTcpServer server_;
  std::map<QTcpSocket*, QByteArray> received_;
};

// The real network under a scripted desktop that records the shell's openings.
class NetDesktop : public platform::ScriptedDesktop {
 public:
  platform::HttpReply httpGet(const std::string& url, int timeoutMs,
                              std::uint64_t maxBytes) override {
    return qt.httpGet(url, timeoutMs, maxBytes);
  }
  std::string downloadFile(const std::string& url, const std::string& path, int ms,
                           const platform::DownloadRules& rules) override {
    return qt.downloadFile(url, path, ms, rules);
  }
  int shellOpen(const std::string& target, const std::string& parameters,
                const std::string& folder) override {
    opened.push_back(target + "|" + parameters + "|" + folder);
    return 42;
  }
  platform::ui::QtDesktop qt;
  std::vector<std::string> opened;
};

const QByteArray kProgram(
    "\x7f"
    "ELF\2\1\1\0",
    8);

std::string runningText() {
  return platform::kVersionText;
}
std::string newerText() {
  return std::to_string(platform::kVersionMajor + 1) + ".0.0";
}

}  // namespace

class AggiornaTest : public QObject {
  Q_OBJECT

 public:
  AggiornaTest() {
    params.operatorCode = "OPER";
    params.ownIniPath = temp.file("statind.ini");
    env.programFolder = temp.path().string();
    ctx.exitProgram = [this] { ++exits; };
    server.pages["/up/Aggiornamenti/Versioni.htm"] = {
        200, ("<P>STATIND=" + runningText() + "#STATIND.htm</P>").c_str()};
    server.pages["/noentry/Aggiornamenti/Versioni.htm"] = {200, "<P>ALTRO=9.9.9#a.htm</P>"};
    server.pages["/fail/Aggiornamenti/Versioni.htm"] = {500, "<P>STATIND=99.0.0</P>"};
    server.pages["/new/Aggiornamenti/Versioni.htm"] = {
        200, ("<P>STATIND=" + newerText() +
              "#Novita.htm</P><P>STATIND:01/03/2024#fix#Versione#noto</P>"
              "<P>STATIND:02/03/2024#fix#Versione#noto alle 23:50</P>"
              "<P>STATIND:03/03/2024#nuovo#Indici#grafico</P>")
                 .c_str()};
    server.pages["/new/Programmi/TorvaSWAgg"] = {200, kProgram};
    platform::writeIni(params.ownIniPath, "AGGIORNAMENTI", "OPER+01/03/2024", "10/03/2024");
    platform::writeIni(params.ownIniPath, "AGGIORNAMENTI", "OPER+02/03/2024", "02/03/2024 23:50");
  }

 private:
  std::unique_ptr<update::ui::Aggiorna> loaded(const std::string& site) {
    auto dialog = std::make_unique<update::ui::Aggiorna>(ctx, update::updateSite(site, ""));
    dialog->setAgInforma(true);
    dialog->load();
    dialog->show();
    return dialog;
  }
  template <typename Widget = QWidget>
  static Widget* child(QWidget& dialog, const char* name) {
    return dialog.findChild<Widget*>(QString::fromLatin1(name));
  }
  static QString text(QWidget& dialog, const char* name) {
    return child<QLabel>(dialog, name)->text();
  }

  testsupport::TempFolder temp;
  TestServer server;
  platform::Environment env;
  startup::AppParams params;
  startup::Databases dbs;
  utilities::ReportEngine reports;
  NetDesktop desktop;
  startup::ui::AppContext ctx{env, params, dbs, reports, desktop, nullptr, {}};
  int exits = 0;

 private slots:
  void init() {
    desktop.opened.clear();
    desktop.shown.clear();
    exits = 0;
  }

  void upToDateWithOrWithoutTheProgramEntry() {
    for (const char* path : {"up/", "noentry/"}) {
      auto dialog = loaded(server.site(path));
      QCOMPARE(dialog->updateStatus(), update::ui::Aggiorna::kUpToDate);
      QCOMPARE(dialog->windowTitle(), QStringLiteral(" IL PROGRAMMA E' AGGIORNATO"));
      QVERIFY(child(*dialog, "Picture1_1")->isVisible());
      QVERIFY(!child(*dialog, "Picture1_0")->isVisible());
      QCOMPARE(text(*dialog, "lbExe"), QStringLiteral("STATIND"));
      // Without an entry the running version stands in for the published one.
      QCOMPARE(text(*dialog, "lbVersion_1"), std::string(path) == "up/"
                                                 ? QString::fromStdString(runningText())
                                                 : text(*dialog, "lbVersion_0"));
      QCOMPARE(dialog->height(),
               platform::ui::twipsToPixels(
                   update::AggiornaLayout::kUpToDateHeight - update::AggiornaLayout::kFrameHeight,
                   dialog.get()));
    }
    QVERIFY(!desktop.waitCursor);
  }

  void errorStatusesAndRefusalAreConnectionErrors() {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const std::string refused = "127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    const std::vector<std::pair<std::string, int>> cases{
        {server.site("missing/"), 404}, {server.site("fail/"), 500}, {refused, 1}};
    for (const auto& [site, status] : cases) {
      auto dialog = loaded(site);
      QCOMPARE(dialog->updateStatus(), status);
      QCOMPARE(dialog->windowTitle(), QStringLiteral(" ERRORE IN CONNESSIONE"));
      QVERIFY(child(*dialog, "Picture1_2")->isVisible());
      const QString error = text(*dialog, "lbMessErr");
      QVERIFY2(status == 1 ? !error.isEmpty() : error.contains(QString::number(status)),
               qPrintable(error));
    }
  }

  void newVersionListsOnlyUnknownUpdatesAndOpensTheirPages() {
    auto dialog = loaded(server.site("new/"));
    QCOMPARE(dialog->updateStatus(), update::ui::Aggiorna::kNewVersion);
    QCOMPARE(dialog->windowTitle(), QStringLiteral(" DISPONIBILE NUOVO AGGIORNAMENTO"));
    QCOMPARE(text(*dialog, "lbVersion_1"), QString::fromStdString(newerText()));
    QCOMPARE(text(*dialog, "lbAgg_1"), QStringLiteral("Indici - grafico (nuovo)"));
    QVERIFY(!child(*dialog, "lbAgg_2"));
    QVERIFY(child(*dialog, "cmdAggiorna_1")->isVisible());
    QVERIFY(!child(*dialog, "pctRicorda")->isVisible());
    QCOMPARE(dialog->height(),
             platform::ui::twipsToPixels(update::AggiornaLayout::newVersion(1).dialogHeight -
                                             update::AggiornaLayout::kFrameHeight,
                                         dialog.get()));

    QLabel* line = child<QLabel>(*dialog, "lbAgg_1");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(line, &enter);
    QVERIFY(line->styleSheet().contains("#ff0000"));
    QApplication::sendEvent(child(*dialog, "Label1"), &enter);
    QVERIFY(line->styleSheet().contains("#000080"));
    QTest::mouseDClick(line, Qt::LeftButton);
    child<QPushButton>(*dialog, "cmdAggiorna_0")->click();
    QCOMPARE(desktop.opened,
             (std::vector<std::string>{"http://" + server.site("new/03/03/2024") + "||",
                                       update::releaseNotesUrl("Novita.htm") + "||/"}));
    QVERIFY(dialog->isVisible());
  }

  void aggiornaDownloadsAndStartsTheUpdaterThenEnds() {
    auto dialog = loaded(server.site("new/"));
    desktop.answers = {platform::Answer::Yes};  // to the plain http site's warning
    child<QPushButton>(*dialog, "cmdAggiorna_1")->click();
    const std::string target = temp.file("TorvaSWAgg");
    QCOMPARE(testsupport::TempFolder::read(target), kProgram.toStdString());
    namespace fs = std::filesystem;
    QVERIFY((fs::status(target).permissions() & fs::perms::owner_exec) != fs::perms::none);
    QCOMPARE(desktop.opened, std::vector<std::string>{target + "|STATIND|" + env.programFolder});
    QCOMPARE(exits, 1);
    QCOMPARE(desktop.shown.size(), std::size_t{1});
  }

  // Waits end at their bound, and so do over-long answers, as they arrive or as soon as they
  // are announced (the stalling server would otherwise hold the wait to its end); a download
  // that fails or is refused leaves no file.
  void networkWaitsAndAnswersAreBoundedAndLeaveNoPartialFile() {
    server.pages["/slow"] = {200, "12345", true};
    server.pages["/big"] = {200, QByteArray(update::kMaxPageBytes + 1, 'x')};
    server.pages["/huge"] = {200, "STATIND=", true, 2'000'000'000};
    const std::vector<std::tuple<std::string, int, std::string>> pages = {
        {"slow", 300, "nessuna risposta completa entro 1 secondi"},
        {"big", 20'000, "la risposta supera 1 MB"},
        {"huge", 20'000, "la risposta supera 1 MB"}};
    for (const auto& [path, timeoutMs, error] : pages) {
      const platform::HttpReply reply =
          desktop.qt.httpGet("http://" + server.site(path), timeoutMs, update::kMaxPageBytes);
      QCOMPARE(reply.status, 0);
      QCOMPARE(reply.error, error);
    }
    const std::string target = temp.file("sub/TorvaSWAgg");
    std::filesystem::create_directories(temp.file("sub"));
    for (const char* path : {"slow", "absent"})
      QVERIFY(
          !desktop.qt.downloadFile("http://" + server.site(path), target, 300, {2000, {}}).empty());
    QCOMPARE(desktop.qt.downloadFile("http://" + server.site("big"), target, 5000, {4, {}}),
             std::string("la risposta supera 4 byte"));
    // A server answers "200" with an error or login page: it is never saved.
    QCOMPARE(desktop.qt.downloadFile("http://" + server.site("big"), target, 5000,
                                     {2 << 20, update::updaterRefusal}),
             std::string("è arrivato un testo, non un programma per Linux"));
    QVERIFY(std::filesystem::is_empty(temp.file("sub")));
  }

  // A certificate that does not hold stops the answer (the download shares the path).
  void httpsWithABadCertificateStops() {
    QSslServer tls;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(QSslCertificate(kSelfSignedCertificate));
    config.setPrivateKey(QSslKey(kSelfSignedKey, QSsl::Ec));
    tls.setSslConfiguration(config);
    QVERIFY(tls.listen(QHostAddress::LocalHost, 0));
    const std::string url = "https://127.0.0.1:" + std::to_string(tls.serverPort()) + "/x";
    const platform::HttpReply reply = desktop.qt.httpGet(url, 5000, update::kMaxPageBytes);
    QCOMPARE(reply.status, 0);
    QVERIFY2(reply.error.starts_with("certificato del sito non valido"), reply.error.c_str());
  }

  void checkForUpdatesShowsItsProgressAndClosesWithF2() {
    platform::writeIni(params.ownIniPath, "AGGIORNA", "TORVA", server.site("up"));
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("(OPER)"));
    owner.show();
    owner.activateWindow();
    QString captionDuring;
    QTimer closer;  // the fetch runs its own event loop: wait for the dialog itself
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        captionDuring = owner.windowTitle();
        QTest::keyClick(modal, Qt::Key_F2);
      }
    });
    closer.start(20);
    QCOMPARE(update::ui::checkForUpdates(ctx, true, &owner), update::ui::Aggiorna::kUpToDate);
    QCOMPARE(captionDuring, QStringLiteral("Ricerca aggiornamenti di  'STATIND'  in corso ..."));
    QCOMPARE(owner.windowTitle(), QStringLiteral("(OPER)"));
  }
};

QTEST_MAIN(AggiornaTest)
#include "AggiornaTest.moc"
