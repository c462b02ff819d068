# Thin wrapper over CMake. `make run` and `make test` install missing Debian packages first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
DOS_TEST_PACKAGES = tests/dos/node_modules/.package-lock.json

.PHONY: all deps run test unit-asan package clean bench fuzz

all:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps:
	./scripts/install-deps

run: deps all
	./$(BUILD)/prompt-designer

test: deps $(DOS_TEST_PACKAGES) all unit-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The DOS tests' npm packages, as their lockfile pins them.
$(DOS_TEST_PACKAGES): tests/dos/package-lock.json
	cd tests/dos && npm ci --no-audit --no-fund

unit-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPROMPT_DESIGNER_SANITIZE=ON -DPROMPT_DESIGNER_E2E=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

fuzz:
	FUZZ_SECONDS="$(FUZZ_SECONDS)" ./fuzz/run-fuzzers

package: all
	./scripts/install-deps dpkg-dev file
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

bench:
	./scripts/install-deps dialog
	cmake -S bench -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	./build-bench/micro-bench
	./build-bench/pty-bench --runs 15 --markdown build-bench/results.md
