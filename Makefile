# Set-up, build and test in one place. Every target first installs what is
# missing (Debian packages), so each works on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
ARGS       ?=
# Rebuilds are cheap where ccache is installed; nothing changes without it.
LAUNCHER   := $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: deps deps-run deps-package configure configure-program build run package test test-release test-asan test-tsan test-fuzz bench quality fuzz clean

deps:
	@bash scripts/setup-deps.sh test
deps-run:
	@bash scripts/setup-deps.sh run
deps-package:
	@bash scripts/setup-deps.sh package

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DQUIB_BENCH=ON $(LAUNCHER) >/dev/null

# The program alone: neither the tests nor the benchmarks are configured, so
# their packages are not needed.
configure-program:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQUIB_BENCH=OFF $(LAUNCHER) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program and its window module, installing only what they need.
run: deps-run configure-program
	cmake --build $(BUILD) -j $(JOBS) --target quibscr
	bash scripts/run.sh $(BUILD)/src/quibscr $(ARGS)

package: deps-package configure-program
	cmake --build $(BUILD) -j $(JOBS) --target quibscr
	cd $(BUILD) && cpack

test: test-release test-asan test-tsan test-fuzz

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_SANITIZE=ON $(LAUNCHER) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# The worker pool and the console batch under ThreadSanitizer (no window:
# only their tests are built).
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_THREAD_SANITIZE=ON -DQUIB_WINDOW=OFF -DQUIB_BENCH=OFF $(LAUNCHER) >/dev/null
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target core_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -L threads

# The fuzz targets built with clang, each run for 30 s on its corpus.
test-fuzz: deps
	bash fuzz/run.sh 30

bench: build
	$(BUILD)/bench/quib_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# The photo quality measurement on the sample photographs of Debian packages.
quality: build
	bash bench/make-photos.sh $(BUILD)/photos
	$(BUILD)/bench/quality $(BUILD)/photos
	$(BUILD)/bench/quality $(BUILD)/photos/line-art --each

fuzz: deps
	bash fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) build-fuzz
