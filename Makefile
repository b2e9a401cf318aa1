# The two commands of the README. Each one installs what is missing, builds
# what it needs and runs.

JOBS      ?= $(shell nproc)
BUILD     ?= build
TESTBUILD ?= build-test

.PHONY: all deps demo test clean

all: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

deps:
	scripts/install-deps

# The optimised build leaves out the tests of the windows (tests/README.md).
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKO_WINDOW_TESTS=OFF

$(TESTBUILD)/build.ninja: | deps
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKO_SANITIZE=ON

demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	scripts/demo $(BUILD)

# The suite runs twice: with the sanitizers, and once more in the optimised
# build of `make all` (no sanitizers), where a test that leans on one
# allocator's or one build type's habits shows. The second run leaves out the
# tests of the windows and the checks labelled "sources", which read no built
# file (tests/README.md).
test: deps $(TESTBUILD)/build.ninja $(BUILD)/build.ninja
	scripts/check-format
	cmake --build $(TESTBUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(TESTBUILD) --output-on-failure -j $(JOBS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --label-exclude sources
	scripts/run-fuzzers

clean:
	rm -rf $(BUILD) $(TESTBUILD) build-fuzz
