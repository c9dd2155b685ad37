// SPDX-License-Identifier: GPL-3.0-or-later
// The one way Korvane runs work on several threads: pieces at once, or one
// piece of work aside while the caller goes on. Where no thread can be
// started (short of memory, say), the work runs on the calling thread.
#pragma once

#include <cstddef>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace korvane {

// The threads worth starting for work in pieces: the processor's cores,
// from 1 to `most`.
inline unsigned ThreadsUpTo(unsigned most)
{
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores < most ? cores : most;
}

// Runs work(i) for i from 0 to count - 1, each on a thread of its own but
// piece 0, which runs here; once all have ended, the first failure of any
// is thrown here.
template <typename Work>
void RunAtOnce(std::size_t count, const Work& work)
{
    std::vector<std::exception_ptr> failures(count);
    const auto run = [&](std::size_t i) {
        try {
            work(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < count; ++i) {
            try {
                threads.emplace_back(run, i);
            } catch (const std::system_error&) {
                run(i);
            }
        }
        if (count > 0)
            run(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

// How many pieces `count` items are taken in: one for each 65,536 items, up
// to eight.
inline std::size_t PiecesFor(std::size_t count)
{
    constexpr std::size_t kItemsForAThread = 1 << 16;
    const std::size_t pieces = count / kItemsForAThread;
    const std::size_t most = ThreadsUpTo(8);
    return pieces < 1 ? 1 : pieces > most ? most : pieces;
}

// Runs `work(piece, from, to)` over `count` items in `pieces` pieces, on
// several threads; piece 0 runs on the calling thread, so only it tells
// progress. A failure in any piece is raised here.
template <typename Work>
void InPieces(std::size_t count, std::size_t pieces, const Work& work)
{
    RunAtOnce(pieces, [&](std::size_t piece) { work(piece, count * piece / pieces, count * (piece + 1) / pieces); });
}

// Starts `work` on a thread of its own and gives the future of its result;
// where no thread can be started, the work runs here when the result is
// asked for (the future is deferred: wait_for never says timeout).
template <typename Work>
std::future<std::invoke_result_t<Work>> StartAside(const Work& work)
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, work);
    }
}

}  // namespace korvane
