# The two set-up commands: `make run` opens the chart, `make test` runs every test.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
WEB_BUILD := build-web
# Debian's emscripten finds its node modules (acorn, ...) only through NODE_PATH.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
# The fuzzers of tests/fuzz: a clang build of their own. `make fuzz SECONDS=N` runs them.
FUZZ_BUILD := build-fuzz
SECONDS ?= 60

.PHONY: all setup build run test test-format test-normal test-asan test-fuzz fuzz-build fuzz web bench \
	package clean star-data

all: build

setup:
	@tools/setup.sh

$(BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: setup $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/uranus-finder $(ARGS)

test: test-format test-normal test-asan test-fuzz

# The sources as clang-format-14 writes them (.clang-format).
test-format: setup
	tools/format_check.sh

test-normal: build web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: | setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DURANUS_SANITIZE=ON

test-asan: setup $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The chart in a web page: $(WEB_BUILD)/uranus-finder.html, one file that runs offline. The
# native build embeds the console font for it. Its sky libraries (ERFA, libnova) are compiled from
# Debian's source packages, fetched once into SKY_SOURCES_CACHE (kept by make clean, so that a
# rebuild needs no network) and unpacked into $(WEB_BUILD)/sky-sources.
SKY_SOURCES_CACHE ?= .cache/debian-sources
$(WEB_BUILD)/sky-sources/unpacked: tools/web-sky-sources.sh | setup
	tools/web-sky-sources.sh $(SKY_SOURCES_CACHE) $(WEB_BUILD)/apt $(WEB_BUILD)/sky-sources
	touch $@

$(WEB_BUILD)/CMakeCache.txt: | setup
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DURANUS_FONT_CPP=$(CURDIR)/$(BUILD)/generated/font_data.cpp

web: build $(WEB_BUILD)/sky-sources/unpacked $(WEB_BUILD)/CMakeCache.txt
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Without clang++-14 the fuzzers are skipped (tools/debian-packages.txt lists it).
fuzz-build: setup
	@set -e; if command -v clang++-14 >/dev/null; then \
	  [ -f $(FUZZ_BUILD)/CMakeCache.txt ] || CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DURANUS_FUZZ=ON -DURANUS_BUILD_TESTS=OFF \
	    -DURANUS_BUILD_BENCHMARKS=OFF; \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS); \
	else echo "clang++-14 is missing: the fuzzers are not built"; fi

# Each fuzzer once over its committed corpus, under the sanitizers.
test-fuzz: fuzz-build
	@if [ -f $(FUZZ_BUILD)/CMakeCache.txt ]; then \
	  cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -R '^Fuzz\.'; fi

fuzz: fuzz-build
	tools/fuzz.sh $(FUZZ_BUILD) $(SECONDS)

bench: build
	$(BUILD)/uranus-bench

# The built-in field stars, made again from Debian's Tycho-2 index package (committed).
star-data: setup
	tools/star-data.sh

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
