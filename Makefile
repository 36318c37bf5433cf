# Thin wrapper over CMake. Every target first makes sure the Debian
# packages are present, so a fresh machine needs nothing else.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR ?= OFF
ARGS ?=

.PHONY: all bootstrap configure build play test bench clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -DLANTERN_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game's output only: the build step is quiet and shows its log only
# when it fails.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lantern >$(BUILD)/play-build.log 2>&1 \
		|| { cat $(BUILD)/play-build.log; echo "make play: the build failed" >&2; exit 1; }
	@$(BUILD)/app/lantern --seconds 8 --input content/input/HeaderTaps.json --verbose $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

clean:
	@rm -rf $(BUILD)
