#include "platform/render/frame_recorder.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/png_file.h"

namespace redoubt::render {

// The background writers: a bounded queue of pictures, each a copy of the renderer's pixels, and
// the threads that compress and write them. Buffers go back to a free list for the next pictures.
struct FrameRecorder::Writers {
  struct Job {
    std::string path;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0, stride = 0;
  };

  explicit Writers(int count) : capacity(2 * static_cast<size_t>(count)) {
    for (int i = 0; i < count; ++i) threads.emplace_back([this] { Work(); });
  }
  ~Writers() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }

  /// Queues a copy of the picture; false (nothing queued) when the queue is full.
  bool TryPush(std::string path, const uint8_t* pixels, int width, int height, int stride) {
    std::unique_lock lock(mutex);
    if (queue.size() >= capacity) return false;
    Job job;
    if (!spare.empty()) {
      job.pixels = std::move(spare.back());
      spare.pop_back();
    }
    job.path = std::move(path);
    job.pixels.resize(static_cast<size_t>(height) * stride);
    std::memcpy(job.pixels.data(), pixels, job.pixels.size());
    job.width = width, job.height = height, job.stride = stride;
    queue.push_back(std::move(job));
    lock.unlock();
    wake.notify_one();
    return true;
  }

  /// A picture written by the game's own thread.
  void Wrote() {
    std::lock_guard lock(mutex);
    ++written;
  }

  /// Waits until the queue is empty and no writer is busy.
  void Drain() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && busy == 0; });
  }

  int Written() {
    std::lock_guard lock(mutex);
    return written;
  }

  /// The first failure, once: empty when none (or already reported).
  std::string TakeError() {
    std::lock_guard lock(mutex);
    std::string e = std::move(error);
    error.clear();
    return e;
  }

  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (queue.empty()) return;  // stopping, and nothing left to write
      Job job = std::move(queue.front());
      queue.pop_front();
      ++busy;
      lock.unlock();
      std::string why;
      const bool ok = failed || WritePngFile(job.path, job.pixels.data(), job.width, job.height, job.stride, &why);
      lock.lock();
      if (!ok && !failed) {
        failed = true;
        error = why;
      }
      if (ok && !failed) ++written;
      spare.push_back(std::move(job.pixels));
      --busy;
      if (queue.empty() && busy == 0) idle.notify_all();
    }
  }

  const size_t capacity;
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> queue;
  std::vector<std::vector<uint8_t>> spare;
  std::vector<std::thread> threads;
  int busy = 0;
  int written = 0;
  bool failed = false;
  bool stopping = false;
  std::string error;
};

FrameRecorder::FrameRecorder(std::shared_ptr<FrameRenderer> renderer, std::string folder, int every)
    : renderer_(std::move(renderer)), folder_(std::move(folder)), every_(every < 1 ? 1 : every) {}

FrameRecorder::~FrameRecorder() { Stop(); }

std::string FrameRecorder::FileName(long long frame) {
  char name[40];
  std::snprintf(name, sizeof name, "frame_%06lld.png", frame);
  return name;
}

bool FrameRecorder::Start(std::string* error) {
  std::error_code ec;
  if (std::filesystem::exists(folder_, ec) && !std::filesystem::is_directory(folder_, ec)) {
    if (error) *error = "the recording folder " + folder_ + " is not a folder";
    return false;
  }
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    if (error) *error = "the recording folder " + folder_ + " cannot be created: " + ec.message();
    return false;
  }
  if (!writers_) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    writers_ = std::make_unique<Writers>(std::clamp(cores - 1, 1, 3));
  }
  if (!system_) system_ = World::AddSystem(SystemPhase::Draw, [this](float) { OnDraw(); });
  return true;
}

void FrameRecorder::Stop() {
  if (system_) World::RemoveSystem(system_);
  system_ = 0;
  if (!writers_) return;
  writers_->Drain();
  std::string error = writers_->TakeError();
  if (!error.empty() && !failed_) EngineLog::Error("recording stopped: " + error);
  failed_ = failed_ || !error.empty();
  written_ = writers_->Written();
  writers_.reset();
}

void FrameRecorder::OnDraw() {
  if (failed_) return;
  std::string error = writers_->TakeError();
  if (!error.empty()) {
    EngineLog::Error("recording stopped: " + error);
    failed_ = true;
    return;
  }
  const long long frame = Time::frameCount();
  if (frame % every_ != 0) return;
  renderer_->DrawOnce();
  std::string path = (std::filesystem::path(folder_) / FileName(frame)).string();
  // Every writer busy and their queue full: the game's thread writes this one itself rather than
  // wait idle for room (on a machine of two cores it is half the writing).
  if (!writers_->TryPush(path, renderer_->pixels(), renderer_->width(), renderer_->height(), renderer_->stride())) {
    std::string why;
    if (!WritePngFile(path, renderer_->pixels(), renderer_->width(), renderer_->height(), renderer_->stride(), &why)) {
      EngineLog::Error("recording stopped: " + why);
      failed_ = true;
      return;
    }
    writers_->Wrote();
  }
  written_ = writers_->Written();
}

}  // namespace redoubt::render
