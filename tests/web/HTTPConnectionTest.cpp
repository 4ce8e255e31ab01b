#include <atomic>
#include <curl/curl.h>
#include <deque>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include "foundation/system/Log.h"
#include "support/HttpsServer.h"
#include "support/web/HTTPConnection.h"
#include "support/web/HttpParameter.h"
#include "support/web/WebApiResponse.h"

namespace {

using namespace std::chrono_literals;
using orv::HTTPConnection;
using orv::HttpOptions;
using test_support::WaitUntil;
using testing::HasSubstr;

/// Takes tasks from any thread, and runs them when it is told.
class PostedTasks final : public platform::RunLoop {
 public:
    void post(Task task) override {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    [[nodiscard]] bool areNone() {
        const std::lock_guard lock(mutex_);
        return tasks_.empty();
    }
    void processPending() override {
        for (std::unique_lock lock(mutex_); !tasks_.empty(); lock.lock()) {
            const Task task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
        }
    }
    std::unique_ptr<Timer> after(std::chrono::milliseconds, Task) override { return nullptr; }
    std::unique_ptr<Timer> every(std::chrono::milliseconds, Task) override { return nullptr; }
    std::unique_ptr<Watch> watch(int, Task) override { return nullptr; }
    int runModal() override { return 0; }
    void stopModal(int) override {}
    [[nodiscard]] TimePoint now() const override { return {}; }

 private:
    std::mutex mutex_;
    std::deque<Task> tasks_;
};

/// What a request's callbacks were given.
struct Outcome {
    int calls = 0;
    std::string data;
    int code = 0;
    std::string description;
    std::thread::id thread;

    HTTPConnection::Received received() {
        return [this](const std::string& body) {
            noteCall();
            data = body;
        };
    }
    HTTPConnection::Failed failed() {
        return [this](const std::optional<orv::HttpError>& error) {
            noteCall();
            code = error ? error->code : -1;
            description = error ? error->description : "";
        };
    }

 private:
    void noteCall() {
        ++calls;
        thread = std::this_thread::get_id();
    }
};

/// A request's address holds a password, which the log must not have.
class AnHTTPConnection : public testing::Test {
 protected:
    static constexpr const char* password = "hidden-7";

    void SetUp() override {
        if (!server_.start()) GTEST_SKIP() << "python3 or openssl is missing";
        quelm::SetLogSink([this](std::string_view line) {
            const std::lock_guard lock(mutex_);
            log_.emplace_back(line);
        });
    }
    void TearDown() override {
        quelm::SetLogSink(nullptr);
        EXPECT_THAT(log_, testing::Each(testing::Not(HasSubstr(password))));
    }

    static std::string withPassword(const std::string& address) {
        return address + (address.find('?') == std::string::npos ? "?" : "&") +
               "password=" + password;
    }
    std::string redirectTo(const std::string& address) const {
        return server_.secure("/redirect?to=" + orv::EncodeHttpParameter(withPassword(address)));
    }
    Outcome ask(const std::string& address, HttpOptions options = {}) {
        HTTPConnection connection(loop_, "", std::move(options));
        connection.setSynchronous(true);
        Outcome outcome;
        EXPECT_TRUE(
            connection.sendRequest(withPassword(address), outcome.received(), outcome.failed()));
        EXPECT_EQ(outcome.calls, 1) << address;
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        EXPECT_THAT(outcome.description, testing::Not(HasSubstr(password)));
        status_ = connection.dataResponse();
        return outcome;
    }
    int codeOf(const std::string& address, HttpOptions options = {}) {
        return ask(address, std::move(options)).code;
    }
    [[nodiscard]] bool runsUntilCalled(const Outcome& outcome) {
        return WaitUntil([&] {
            loop_.processPending();
            return outcome.calls > 0;
        });
    }
    std::string askedSoFar() { return ask(server_.secure("/asked")).data; }

    test_support::HttpsServer server_;
    PostedTasks loop_;
    int status_ = 0;
    std::mutex mutex_;
    std::vector<std::string> log_;
};

HttpOptions within(std::chrono::milliseconds limit) {
    HttpOptions options;
    options.timeLimit = limit;
    return options;
}

HttpOptions withRules(orv::CertificateRules rules) {
    HttpOptions options;
    options.certificates = std::move(rules);
    return options;
}

TEST_F(AnHTTPConnection, GivesEveryReplyOfAServerWhateverItsStatus) {
    const std::string done =
        "<?xml version=\"1.0\"?><quelmApiResponse><responseCode>0</responseCode>"
        "</quelmApiResponse>";
    struct Case {
        std::string address;
        int status;
        testing::Matcher<std::string> body;
    };
    const std::vector<Case> cases = {
        {server_.secure("/reply"), 200, done},
        {server_.secureByNumber("/reply"), 200, done},
        {server_.plain("/reply"), 200, done},
        {server_.secure("/500"), 500, HasSubstr("<responseCode>30<")},
        {server_.secure("/absent"), 404, "no such path"},
        {server_.secure("/empty"), 200, ""},
        {redirectTo("/reply"), 200, done},
        {redirectTo(server_.secureByNumber("/reply")), 200, done},
        {server_.plain("/redirect?to=" + orv::EncodeHttpParameter(server_.secure("/reply"))), 200,
         done},
    };
    for (const auto& [address, status, body] : cases) {
        EXPECT_THAT(ask(address).data, body) << address;
        EXPECT_EQ(status_, status) << address;
    }
    EXPECT_EQ(log_, std::vector<std::string>{});
    const test_support::ScopedEnvironment noExceptions("no_proxy", "");
    const test_support::ScopedEnvironment proxy("http_proxy", server_.plain());
    EXPECT_EQ(ask("http://service.invalid/reply").data, done) << "through a proxy";
}

TEST_F(AnHTTPConnection, SendsCommandsInTheOrderOfTheirParameters) {
    HTTPConnection connection(loop_, "https://service.invalid");
    connection.setBaseUrl(server_.secure());
    connection.setSynchronous(true);
    const std::vector<std::pair<std::string, int>> codes = {
        {"right", 0}, {"wrong", 8}, {"locked", 37}, {"garbage", -1}};
    for (const auto& [word, code] : codes) {
        Outcome outcome;
        connection.sendCommand({{"command", "verifyAccount"},
                                {"username", orv::EncodeHttpParameter("a@b")},
                                {"password", word}},
                               outcome.received(), outcome.failed());
        const auto response = orv::QuelmWebApiResponse::responseWithData(outcome.data);
        EXPECT_EQ(response ? response->responseCode() : -1, code) << outcome.data;
        EXPECT_EQ(connection.receivedData(), outcome.data);
    }
    EXPECT_THAT(askedSoFar(),
                testing::StartsWith("https /QuelmWebApi?clientId=7RQ2WN4TLC9XZ1MV6PB3JD8KFH5Y"
                                    "&command=verifyAccount&username=a%40b&password=right\n"));
}

TEST_F(AnHTTPConnection, FailsWithALineThatNamesNoMoreThanTheHost) {
    const std::string back = server_.plain("/never");
    const std::vector<std::pair<std::string, CURLcode>> cases = {
        {server_.secure("/huge"), CURLE_FILESIZE_EXCEEDED},
        {server_.secure("/huge?size=1048577"), CURLE_FILESIZE_EXCEEDED},
        {server_.secure("/header"), CURLE_FILESIZE_EXCEEDED},
        {server_.secure("/half"), CURLE_PARTIAL_FILE},
        {redirectTo(back), CURLE_UNSUPPORTED_PROTOCOL},
        {server_.plain("/redirect?to=" + orv::EncodeHttpParameter(redirectTo(back))),
         CURLE_UNSUPPORTED_PROTOCOL},
        {redirectTo("file:///etc/passwd"), CURLE_UNSUPPORTED_PROTOCOL},
        {"file:///etc/passwd", CURLE_UNSUPPORTED_PROTOCOL},
        {"http://[bad", CURLE_URL_MALFORMAT},
        {"https://user:hidden-7@127.0.0.1:1/", CURLE_COULDNT_CONNECT},
    };
    for (const auto& [address, code] : cases) {
        log_.clear();
        EXPECT_EQ(codeOf(address), code) << address;
        ASSERT_EQ(log_.size(), 1U) << address;
        EXPECT_THAT(log_[0], testing::StartsWith("ERROR: Connection failed! Error - "));
    }
    EXPECT_EQ(log_[0],
              "ERROR: Connection failed! Error - Couldn't connect to server https://127.0.0.1");
    EXPECT_NE(codeOf(server_.secure("/nothing")), CURLE_OK);
    EXPECT_THAT(askedSoFar(), testing::Not(HasSubstr("/never"))) << "nothing went there";
    EXPECT_EQ(ask(server_.secure("/huge?size=1048576")).data.size(), 1048576U);
}

TEST_F(AnHTTPConnection, FollowsTenRedirectsAndCarriesNothingToAnotherHost) {
    EXPECT_EQ(codeOf(server_.secure("/loop")), CURLE_TOO_MANY_REDIRECTS);
    const std::string asked = askedSoFar();
    EXPECT_EQ(std::ranges::count(asked, '\n') + 1, 11) << asked;

    test_support::TemporaryFolder home;
    home.makeFile(".netrc", "machine 127.0.0.1 login me password hidden-7\n");
    const test_support::ScopedEnvironment homeFolder("HOME", home.path());
    std::string address = redirectTo(server_.secureByNumber("/headers"));
    address.insert(address.find("localhost"), "me:hidden-7@");
    const std::string headers = ask(address).data;
    EXPECT_THAT(headers, HasSubstr("Host: 127.0.0.1"));
    for (const char* carried : {"Authorization", "Cookie", "Referer", password})
        EXPECT_THAT(headers, testing::Not(HasSubstr(carried)));
}

TEST_F(AnHTTPConnection, GivesAServerSoMuchTimeForTheWholeRequest) {
    EXPECT_EQ(HttpOptions().timeLimit, 30s);
    for (const char* path : {"/silence", "/trickle", "/loop?after=0.1"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(codeOf(server_.secure(path), within(300ms)), CURLE_OPERATION_TIMEDOUT) << path;
        const auto taken = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(taken > 290ms && taken < 5s) << path;  // libcurl rounds
    }
    EXPECT_EQ(codeOf(server_.secure("/slow"), within(20s)), CURLE_OK);
}

TEST_F(AnHTTPConnection, CallsBackOnTheMainThreadAndSendsOneRequestAtATime) {
    HTTPConnection connection(loop_, server_.secure());
    Outcome first;
    Outcome second;
    EXPECT_TRUE(connection.sendRequest(server_.secure("/slow"), first.received(), first.failed()));
    EXPECT_FALSE(
        connection.sendRequest(server_.secure("/reply"), second.received(), second.failed()));
    EXPECT_THAT(log_, testing::ElementsAre(HasSubstr("Overlapped commands")));
    ASSERT_TRUE(runsUntilCalled(first));
    EXPECT_EQ(first.thread, std::this_thread::get_id());
    EXPECT_THAT(first.data, HasSubstr("<responseCode>0<"));
    EXPECT_TRUE(
        connection.sendRequest(server_.secure("/half"), second.received(), second.failed()));
    ASSERT_TRUE(runsUntilCalled(second));
    EXPECT_EQ(second.code, CURLE_PARTIAL_FILE);
    EXPECT_EQ(first.calls + second.calls, 2);
}

TEST_F(AnHTTPConnection, MayEndOrSendAgainWithinItsCallback) {
    for (const bool synchronous : {true, false}) {
        auto connection = std::make_unique<HTTPConnection>(loop_, server_.secure());
        connection->setSynchronous(synchronous);
        Outcome outcome;
        const auto endsIt = [&](const std::string& data) {
            connection.reset();
            outcome.received()(data);
        };
        connection->sendRequest(
            server_.secure("/reply"),
            [&](const std::string&) {
                EXPECT_TRUE(connection->sendRequest(server_.secure("/500"), endsIt, {}));
            },
            {});
        ASSERT_TRUE(runsUntilCalled(outcome));
        EXPECT_THAT(outcome.data, HasSubstr("<responseCode>30<"));
    }
}

TEST_F(AnHTTPConnection, CallsNobodyOnceItIsCancelledOrGone) {
    Outcome outcome;
    HTTPConnection connection(loop_, server_.secure());
    connection.cancel();  // nothing
    const auto replyIsPosted = [&](HTTPConnection& asked) {
        loop_.processPending();
        asked.sendRequest(server_.secure("/reply"), outcome.received(), outcome.failed());
        return WaitUntil([this] { return !loop_.areNone(); });
    };
    ASSERT_TRUE(replyIsPosted(connection));
    connection.cancel();
    auto ending = std::make_unique<HTTPConnection>(loop_, server_.secure());
    ASSERT_TRUE(replyIsPosted(*ending));
    ending = std::make_unique<HTTPConnection>(loop_, server_.secure());
    ending->sendRequest(server_.secure("/silence"), outcome.received(), outcome.failed());
    ending.reset();
    Outcome next;
    EXPECT_TRUE(connection.sendRequest(server_.secure("/reply"), next.received(), next.failed()));
    ASSERT_TRUE(runsUntilCalled(next));
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(log_, std::vector<std::string>{});
}

TEST_F(AnHTTPConnection, IsCancelledFromAnotherThreadWhileItWaitsForASilentServer) {
    Outcome outcome;
    HTTPConnection connection(loop_, server_.secure());
    connection.setSynchronous(true);
    std::atomic<bool> returned = false;
    std::thread asking([&] {
        connection.sendRequest(server_.secure("/silence"), outcome.received(), outcome.failed());
        returned = true;
    });
    EXPECT_TRUE(WaitUntil([this] { return askedSoFar().find("\nsilence") != std::string::npos; }));
    EXPECT_FALSE(returned);
    const auto start = std::chrono::steady_clock::now();
    connection.cancel();
    asking.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(log_, std::vector<std::string>{});
}

TEST_F(AnHTTPConnection, TalksToNoServerThatBreaksTheRulesForCertificates) {
    const test_support::SelfSigned other(server_.folder(), "other");
    const std::string own = server_.identity().certificate;
    const std::string pin = server_.identity().pin;
    const std::string secure = server_.secure("/reply");
    const std::string both = server_.folder().makeFile(
        "both.pem", test_support::ContentOf(other.certificate) + test_support::ContentOf(own));
    struct Case {
        orv::CertificateRules rules;
        std::string address;
        CURLcode code;
    };
    const std::vector<Case> cases = {
        {{.authorities = own}, secure, CURLE_OK},
        {{.authorities = both}, secure, CURLE_OK},
        {{.pin = pin}, server_.secureByNumber("/reply"), CURLE_OK},
        {{.pin = other.pin + ";" + pin}, secure, CURLE_OK},
        {{.authorities = own, .pin = pin}, secure, CURLE_OK},
        {{.authorities = other.certificate}, secure, CURLE_PEER_FAILED_VERIFICATION},
        {{.authorities = own}, server_.secureByNumber("/reply"), CURLE_PEER_FAILED_VERIFICATION},
        {{.authorities = own},
         redirectTo(server_.secureByNumber("/reply")),
         CURLE_PEER_FAILED_VERIFICATION},
        {{.authorities = server_.folder() / "absent"}, secure, CURLE_SSL_CACERT_BADFILE},
        {{.authorities = server_.folder().makeFile("empty.pem")}, secure, CURLE_SSL_CACERT_BADFILE},
        {{.pin = other.pin}, secure, CURLE_SSL_PINNEDPUBKEYNOTMATCH},
        {{.authorities = own, .pin = other.pin}, secure, CURLE_SSL_PINNEDPUBKEYNOTMATCH},
        {{.authorities = other.certificate, .pin = pin}, secure, CURLE_PEER_FAILED_VERIFICATION},
        {{.pin = pin}, server_.plain("/reply"), CURLE_UNSUPPORTED_PROTOCOL},
        {{.areMalformed = true}, secure, CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const auto& [rules, address, code] : cases) {
        EXPECT_EQ(codeOf(address, withRules(rules)), code)
            << rules.authorities << " " << rules.pin << " " << address;
    }
    EXPECT_THAT(log_, testing::Contains(HasSubstr("\"certificate_authorities\"")));
}

}  // namespace
