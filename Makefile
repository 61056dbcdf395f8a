# Set-up and everyday commands; everything builds with CMake underneath.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build test demo bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	sh examples/demo.sh $(BUILD)/brenner

bench: build
	$(BUILD)/bench/brenner_bench

clean:
	rm -rf $(BUILD)

# Static release programs for x86-64 and i386 in dist/, checked; and the
# real-port path of both on emulated PCs.
.PHONY: release pc-test
release:
	JOBS=$(JOBS) bash packaging/release.sh dist
	bash packaging/check-release.sh dist

pc-test: release
	bash tests/pc/run.sh dist build-pc
