# Thin wrapper over CMake. `run`, `test`, `windows`, `package`, `bench` and `fuzz` first install the Debian
# packages they need that are missing (scripts/install-deps); ./dev runs the same targets on a
# machine that does not have make yet.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WINDOWS_BUILD ?= build-windows
JOBS       ?= $(shell nproc)
DOS_TEST_PACKAGES = tests/dos/node_modules/.package-lock.json
# The folder that is the designer's drive C: for `make run`.
DRIVE      ?= drive

configure = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROMPT_DESIGNER_TESTS=$(1)

MAKEFLAGS += --no-print-directory

# One target at a time: each one's steps depend on the one before.
.NOTPARALLEL:
.PHONY: all deps run test unit-asan windows windows-tests package clean bench fuzz

all:
	$(call configure,ON)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	./scripts/install-deps --for test

# Only the program is built, so the tests' packages are not needed.
run:
	./scripts/install-deps --for run
	$(call configure,OFF)
	cmake --build $(BUILD) -j $(JOBS) --target prompt-designer
	./scripts/run-designer "$(DRIVE)" "$(BUILD)/prompt-designer"

# The Windows build's unit tests run under Wine, and the Linux build's sessions drive its .exe
# under Wine too.
test: deps $(DOS_TEST_PACKAGES) windows-tests all unit-asan
	cmake -S . -B $(BUILD) -DPROMPT_DESIGNER_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD))
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The DOS tests' npm packages, as their lockfile pins them.
$(DOS_TEST_PACKAGES): tests/dos/package-lock.json
	cd tests/dos && npm ci --no-audit --no-fund

# The Windows program, cross-compiled: one static .exe.
configure_windows = cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	-DCMAKE_BUILD_TYPE=Release -DPROMPT_DESIGNER_TESTS=$(1)

windows:
	./scripts/install-deps --for windows
	$(call configure_windows,OFF)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target prompt-designer

windows-tests:
	./scripts/install-deps --for windows-test
	$(call configure_windows,ON)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure

unit-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPROMPT_DESIGNER_SANITIZE=ON -DPROMPT_DESIGNER_E2E=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

package:
	./scripts/install-deps --for package
	$(call configure,OFF)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB
	./scripts/install-deps --for windows
	$(call configure_windows,OFF)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target prompt-designer
	cd $(WINDOWS_BUILD) && cpack -G ZIP

fuzz:
	./scripts/install-deps --for fuzz
	FUZZ_SECONDS="$(FUZZ_SECONDS)" ./fuzz/run-fuzzers

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD)

bench:
	./scripts/install-deps --for bench
	cmake -S bench -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	ctest --test-dir build-bench --output-on-failure
	./build-bench/micro-bench
	./build-bench/pty-bench --runs 21 --markdown build-bench/results.md
