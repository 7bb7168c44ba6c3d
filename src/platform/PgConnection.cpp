#include "platform/PgConnection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <future>
#include <regex>
#include <thread>

#include "platform/Strings.h"

namespace platform {

namespace {

// Type numbers of the server's built-in types read as numbers.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The server's (or libpq's) message on one line: its lines joined, the trailing line feed gone.
std::string reason(const char* message) {
  std::string text;
  for (const char* c = message ? message : ""; *c; ++c) {
    if (*c != '\n' && *c != '\t') {
      text += *c;
    } else if (!text.empty() && text.back() != ' ') {
      text += ' ';
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Failures that mean "not now or not allowed to write", not a fault of the statement.
bool refusedState(const char* state) {
  if (!state) return false;
  for (const char* refused : {"25006", "42501", "55P03", "40001", "40P01"})
    if (std::strcmp(state, refused) == 0) return true;
  return false;
}

std::string parameterText(const Value& value) {
  if (const auto* real = std::get_if<double>(&value)) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *real);  // shortest exact
    return std::string(buffer, end.ptr);
  }
  return valueText(value);
}

Value fieldValue(const PGresult* result, int row, int column) {
  if (PQgetisnull(result, row, column)) return {};
  const char* text = PQgetvalue(result, row, column);
  switch (PQftype(result, column)) {
    case kInt2:
    case kInt4:
    case kInt8: {
      std::int64_t whole = 0;
      std::from_chars(text, text + std::strlen(text), whole);
      return whole;
    }
    case kFloat4:
    case kFloat8:
    case kNumeric:
      return std::strtod(text, nullptr);
    default:
      return std::string(text);
  }
}

}  // namespace

std::unique_ptr<PgConnection> PgConnection::open(const std::string& uri,
                                                 std::chrono::milliseconds silence) {
  // Dates always travel as ISO text and texts as UTF-8, whatever the server's defaults; a
  // server that does not answer is given up after a few seconds instead of the system's minutes;
  // no statement waits more than a second for a lock another desk holds (it fails instead).
  const char* keys[] = {"dbname", "options", "client_encoding", "connect_timeout", nullptr};
  const char* values[] = {uri.c_str(), "-c DateStyle=ISO,YMD -c lock_timeout=1000", "UTF8", "5",
                          nullptr};
  pg_conn* connection = PQconnectdbParams(keys, values, 1);
  if (!connection) throw StoreError("out of memory connecting to " + withoutPassword(uri), 0);
  if (PQstatus(connection) != CONNECTION_OK) {
    const std::string why = reason(PQerrorMessage(connection));
    PQfinish(connection);
    throw StoreError(why, 0);
  }
  // From here on libpq never blocks: every wait is ours, and bounded.
  if (PQsetnonblocking(connection, 1) != 0) {
    const std::string why = reason(PQerrorMessage(connection));
    PQfinish(connection);
    throw StoreError(why, 0);
  }
  return std::unique_ptr<PgConnection>(new PgConnection(connection, withoutPassword(uri), silence));
}

PgConnection::PgConnection(pg_conn* connection, std::string name, std::chrono::milliseconds silence)
    : connection_(connection), name_(std::move(name)), silence_(silence) {}

PgConnection::~PgConnection() {
  PQfinish(connection_);
}

std::shared_ptr<void> PgConnection::execute(const std::string& sql,
                                            const std::vector<Value>& params, bool binary,
                                            const std::string& prepared) {
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
  texts.reserve(params.size());
  for (const Value& value : params) texts.push_back(parameterText(value));
  for (std::size_t i = 0; i < params.size(); ++i)
    pointers.push_back(isNull(params[i]) ? nullptr : texts[i].c_str());
  ++statements_;
  const int count = static_cast<int>(params.size());
  const int format = binary ? 1 : 0;
  Result result(
      static_cast<PGresult*>(awaitResult(
          connection_ &&
          (prepared.empty() ? PQsendQueryParams(connection_, sql.c_str(), count, nullptr,
                                                pointers.data(), nullptr, nullptr, format)
                            : PQsendQueryPrepared(connection_, prepared.c_str(), count,
                                                  pointers.data(), nullptr, nullptr, format)))),
      PQclear);
  check(result.get());
  return std::shared_ptr<void>(result.release(),
                               [](void* done) { PQclear(static_cast<PGresult*>(done)); });
}

std::vector<Row> PgConnection::run(const std::string& sql, const std::vector<Value>& params) {
  const auto held = execute(sql, params);
  return rowsOf(held.get());
}

void PgConnection::check(const void* held) const {
  const auto* result = static_cast<const PGresult*>(held);
  const auto status = PQresultStatus(result);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  if (!result) fail();
  const std::string why = reason(PQresultErrorMessage(result)) + " (" + name_ + ")";
  if (refusedState(PQresultErrorField(result, PG_DIAG_SQLSTATE))) throw StoreError::refusal(why);
  throw StoreError(why, 0);
}

std::vector<Row> PgConnection::rowsOf(void* held) {
  auto* result = static_cast<PGresult*>(held);
  const int columns = PQnfields(result);
  auto names = std::make_shared<std::vector<std::string>>();
  for (int c = 0; c < columns; ++c) names->push_back(PQfname(result, c));
  std::vector<Row> rows;
  const int count = PQntuples(result);
  rows.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    std::vector<Value> values;
    values.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) values.push_back(fieldValue(result, r, c));
    rows.emplace_back(names, std::move(values));
  }
  return rows;
}

void PgConnection::scan(const std::string& sql, const std::vector<Value>& params,
                        const std::function<void(const RawRow&)>& each, bool binary) {
  eachRow(execute(sql, params, binary), each);
}

void PgConnection::eachRow(const std::shared_ptr<void>& held,
                           const std::function<void(const RawRow&)>& each) {
  const int count = PQntuples(static_cast<PGresult*>(held.get()));
  for (int r = 0; r < count; ++r) each(RawRow(held.get(), r));
}

void PgConnection::prepare(const std::string& name, const std::string& sql) {
  if (!prepared_.insert(name).second) return;
  ++statements_;
  try {
    Result result(
        static_cast<PGresult*>(awaitResult(
            connection_ && PQsendPrepare(connection_, name.c_str(), sql.c_str(), 0, nullptr))),
        PQclear);
    if (!result) fail();
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
      throw StoreError(reason(PQresultErrorMessage(result.get())) + " (" + name_ + ")", 0);
  } catch (const StoreError&) {
    prepared_.erase(name);
    throw;
  }
}

std::vector<Row> PgConnection::runAndPrepare(const std::string& query, const std::string& name,
                                             const std::string& sql, std::string& prepareFailure) {
  prepareFailure.clear();
  ++statements_;
  // One text of two statements: the server answers both in one trip, each with its own result.
  const std::string both = query + ";\nPREPARE " + name + " AS " + sql;
  std::vector<void*> earlier;
  Result last(static_cast<PGresult*>(
                  awaitResult(connection_ && PQsendQuery(connection_, both.c_str()), &earlier)),
              PQclear);
  std::vector<Result> results;
  for (void* result : earlier) results.emplace_back(static_cast<PGresult*>(result), PQclear);
  if (results.empty()) {  // the query failed: the server went no further
    check(last.get());
    throw StoreError("no answer to the opening's statements (" + name_ + ")", 0);
  }
  check(results.front().get());
  if (PQresultStatus(last.get()) == PGRES_COMMAND_OK)
    prepared_.insert(name);
  else
    prepareFailure = reason(PQresultErrorMessage(last.get())) + " (" + name_ + ")";
  return rowsOf(results.front().get());
}

void* PgConnection::awaitResult(bool sent, std::vector<void*>* earlier) {
  if (!sent) fail();
  // A long statement may not fit the socket at once: what is left goes as the server reads.
  for (int left = PQflush(connection_); left != 0; left = PQflush(connection_)) {
    if (left < 0) fail();
    if (!awaitSocket(POLLIN | POLLOUT)) giveUp();
    if (!PQconsumeInput(connection_)) fail();
  }
  // One statement gives one result; libpq says so by a null after it.
  PGresult* last = nullptr;
  for (;;) {
    while (PQisBusy(connection_)) {
      if (!awaitSocket(POLLIN)) {
        PQclear(last);
        giveUp();
      }
      if (!PQconsumeInput(connection_)) {
        PQclear(last);
        fail();
      }
    }
    PGresult* next = PQgetResult(connection_);
    if (!next) return last;
    if (earlier && last)
      earlier->push_back(last);
    else
      PQclear(last);
    last = next;
  }
}

bool PgConnection::awaitSocket(short events) const {
  pollfd watched{PQsocket(connection_), events, 0};
  if (watched.fd < 0) return true;  // no socket any more: libpq says why
  const auto until = std::chrono::steady_clock::now() + silence_;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    const int ready = poll(&watched, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready == 0) return false;
    // Anything but an interruption is the socket's own failure, which libpq then reports.
    if (errno != EINTR) return true;
  }
}

void PgConnection::fail() const {
  const std::string why =
      connection_ ? reason(PQerrorMessage(connection_)) : "connessione chiusa dopo un'attesa";
  throw StoreError(why + " (" + name_ + ")", 0);
}

void PgConnection::giveUp() {
  // The cancel request travels on a connection of its own, which a broken network can hold up
  // as long as it likes: it gets a moment to go out, and is never waited for beyond that.
  if (PGcancel* cancel = PQgetCancel(connection_)) {
    std::promise<void> sent;
    std::future<void> done = sent.get_future();
    std::thread([cancel, sent = std::move(sent)]() mutable {
      char error[256];
      PQcancel(cancel, error, sizeof error);
      PQfreeCancel(cancel);
      sent.set_value();
    }).detach();
    done.wait_for(std::chrono::seconds(1));
  }
  PQfinish(connection_);
  connection_ = nullptr;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(silence_).count();
  throw StoreError("il server " + name_ + " non risponde da " + std::to_string(seconds) +
                       " secondi (INDICI_DB_ATTESA): connessione chiusa",
                   0);
}

void PgConnection::scanPrepared(const std::string& name, const std::vector<Value>& params,
                                const std::function<void(const RawRow&)>& each, bool binary) {
  eachRow(execute({}, params, binary, name), each);
}

Value PgConnection::RawRow::value(int column) const {
  return fieldValue(static_cast<const PGresult*>(result_), row_, column);
}

bool PgConnection::RawRow::isNull(int column) const {
  return PQgetisnull(static_cast<const PGresult*>(result_), row_, column) != 0;
}

std::string_view PgConnection::RawRow::bytes(int column) const {
  const auto* result = static_cast<const PGresult*>(result_);
  return {PQgetvalue(result, row_, column),
          static_cast<std::size_t>(PQgetlength(result, row_, column))};
}

int PgConnection::RawRow::rows() const {
  return PQntuples(static_cast<const PGresult*>(result_));
}

bool PgConnection::inTransaction() const {
  return PQtransactionStatus(connection_) != PQTRANS_IDLE;
}

std::string PgConnection::withoutPassword(const std::string& uri) {
  // postgresql://user:password@host... and ...?password=... in the query part.
  static const std::regex inAuthority(R"(^([a-z]+://[^:/@?]*):[^@/?]*@)");
  static const std::regex inQuery(R"(([?&]password=)[^&]*)");
  std::string text = std::regex_replace(uri, inAuthority, "$1:***@");
  return std::regex_replace(text, inQuery, "$1***");
}

PgConnection::Transaction::Transaction(PgConnection& connection) : connection_(connection) {
  if (connection_.inTransaction()) return;
  connection_.run("BEGIN");
  began_ = true;
}

PgConnection::Transaction::~Transaction() {
  if (!began_) return;
  try {
    const bool failed = PQtransactionStatus(connection_.connection_) == PQTRANS_INERROR;
    connection_.run(abandoned_ || failed ? "ROLLBACK" : "COMMIT");
  } catch (const StoreError&) {
    // The connection is broken: the server rolls the transaction back itself.
  }
}

}  // namespace platform
