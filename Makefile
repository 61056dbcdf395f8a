# Set-up and everyday commands; everything builds with CMake underneath.
# The program needs only a C++17 compiler; GoogleTest is built in only by
# 'make test', the benchmark library only by 'make bench'.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Package groups of packaging/debian-packages that 'make deps' installs.
DEPS ?= build test
# Further options for the CMake configure step, e.g. -DBRENNER_HARDEN=OFF.
CMAKE_FLAGS ?=

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

.PHONY: all build deps test demo bench clean release pc-test live live-test

all: build

build:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	sh packaging/deps.sh $(DEPS)

test:
	sh packaging/deps.sh --auto build test
	$(CONFIGURE) -DBRENNER_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	sh examples/demo.sh $(BUILD)/brenner

bench:
	sh packaging/deps.sh --auto build bench
	$(CONFIGURE) -DBRENNER_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target brenner_bench
	$(BUILD)/bench/brenner_bench

clean:
	rm -rf $(BUILD)

# Static release programs for x86-64 and i386 in dist/, checked; and the
# real-port path of both on emulated PCs.
release:
	sh packaging/deps.sh release
	JOBS=$(JOBS) bash packaging/release.sh dist
	bash packaging/check-release.sh dist

pc-test: release
	sh packaging/deps.sh pc
	bash tests/pc/run.sh dist build-pc

# A boot image for CD and USB stick with both programs, a small kernel built
# from Debian's kernel source and Debian's own kernels; and its test: each
# menu entry booted on an emulated PC, the small kernel on a 486 and a
# Pentium.
live:
	sh packaging/deps.sh live
	$(MAKE) release
	bash packaging/live/build.sh dist build-live

live-test: live
	bash tests/live/run.sh dist build-live-test
