/*
 * Opens TCP connections within a time limit, and gives up early on cancellation. The address is
 * split, its host resolved to a list of endpoints, and these are tried in order until one
 * connects. Each attempt starts a non-blocking connect and then waits for its outcome. If all
 * fail, the first error is reported, as long as the context itself has not ended.
 */
#include "platform/net/dialer.h"

#include <netdb.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/base/owned.h"
#include "platform/text/number.h"
#include "platform/text/text.h"

namespace tarnwick {
namespace {

using Endpoints = std::vector<Endpoint>;

Result<Endpoints> lookUp(const HostPort& target, int flags) {
    addrinfo hints{};
    hints.ai_flags = flags | AI_NUMERICSERV;
    // Without a socket type, the list would repeat each address for other protocols.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* first = nullptr;
    const int fault = getaddrinfo(target.host.c_str(), target.port.c_str(), &hints, &first);
    if (fault != 0) return fail(fault == EAI_NONAME ? "no such host" : toLower(gai_strerror(fault)));

    const Owned<addrinfo, freeaddrinfo> list(first);
    Endpoints endpoints;
    for (const auto* found = first; found; found = found->ai_next) {
        auto& endpoint = endpoints.emplace_back();
        endpoint.length = found->ai_addrlen;
        std::memcpy(&endpoint.storage, found->ai_addr, found->ai_addrlen);
    }
    return endpoints;
}

/// The resolver cannot be interrupted, so a name is looked up on a thread that may be left behind.
Result<Endpoints> resolve(const Context& ctx, const HostPort& target) {
    // A literal address needs no name server, so it is answered here without a thread.
    if (auto literal = lookUp(target, AI_NUMERICHOST)) return literal;

    struct Query {
        std::mutex mutex;
        std::condition_variable_any answered;
        std::optional<Result<Endpoints>> answer;
    };
    // The thread may outlive this call, so it shares ownership of the query and has its own copy
    // of the target.
    const auto query = std::make_shared<Query>();
    std::thread([query, target] {
        auto answer = lookUp(target, 0);
        const std::scoped_lock lock(query->mutex);
        query->answer = std::move(answer);
        query->answered.notify_one();
    }).detach();

    std::unique_lock lock(query->mutex);
    query->answered.wait_until(lock, ctx.cancellation, ctx.deadline,
                               [&] { return query->answer.has_value(); });
    // Cancellation wins even over an answer that has just arrived.
    TRY(ctx.check());
    return query->answer.value_or(fail(deadlineExceeded()));
}

Status awaitConnection(const Context& ctx, const Descriptor& socket) {
    const Descriptor cancelled(eventfd(0, EFD_CLOEXEC));
    if (!cancelled) return fail(Error::ofLastCall());
    // Polling cannot watch a stop token, so the callback makes an eventfd readable instead. It is
    // declared after the descriptor and thus destroyed first, which keeps it from writing to a
    // closed one.
    const std::stop_callback wake(ctx.cancellation, [&] { eventfd_write(cancelled.get(), 1); });
    std::array watched{pollfd{socket.get(), POLLOUT, 0}, pollfd{cancelled.get(), POLLIN, 0}};
    TRY(awaitEvents(watched, ctx.deadline));
    TRY(ctx.check());

    // A writable socket only shows that the attempt is over; SO_ERROR tells how it went, such as
    // ECONNREFUSED.
    int fault = 0;
    socklen_t size = sizeof fault;
    if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &fault, &size) != 0) fault = errno;
    if (fault != 0) return fail(static_cast<std::errc>(fault));
    return {};
}

Result<Socket> connectTo(const Context& ctx, const Endpoint& endpoint) {
    Descriptor descriptor(socket(endpoint.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!descriptor ||
        (connect(descriptor.get(), endpoint.raw(), endpoint.length) != 0 && errno != EINPROGRESS)) {
        return fail(Error::ofLastCall());
    }
    TRY(awaitConnection(ctx, descriptor));
    return Socket(std::move(descriptor), endpoint.numeric());
}

Result<Socket> connectToAny(const Context& ctx, const HostPort& target) {
    TRY(ctx.check());
    if (!parseInteger<std::uint16_t>(target.port)) return fail("invalid port");
    const auto endpoints = TRY(resolve(ctx, target));

    std::optional<Error> firstError;
    auto untried = std::ssize(endpoints);
    for (const auto& endpoint : endpoints) {
        // An address that never answers must leave time for those after it.
        const auto share = std::max<Duration>((ctx.deadline - Clock::now()) / untried--, 2s);
        auto socket = connectTo(ctx.limitedTo(share), endpoint);
        if (socket) return socket;
        // This checks the outer context, so a used-up share moves on to the next address, while
        // cancellation ends the loop.
        TRY(ctx.check());
        if (!firstError) firstError = socket.error();
    }
    return fail(firstError.value_or(Error("no such host")));
}

} // namespace

Result<Socket> Dialer::dial(const Context& ctx, std::string_view address) const {
    const auto target = TRY(HostPort::split(address));
    auto socket = connectToAny(ctx.limitedTo(timeout), target);
    if (!socket) return fail(socket.error().during("dial", address));
    return socket;
}

} // namespace tarnwick
