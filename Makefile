# Thin wrapper over CMake. Every target first makes sure the Debian
# packages are present, so a fresh machine needs nothing else.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR ?= OFF
ARGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap configure build play window test bench fuzz clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -DLANTERN_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game's output only: the build step is quiet and shows its log only
# when it fails. The whole story is played from a fresh data folder each
# time; ARGS="--data DIR" plays on the progress kept in DIR instead.
PLAY_DATA = $(BUILD)/play-data
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lantern >$(BUILD)/play-build.log 2>&1 \
		|| { cat $(BUILD)/play-build.log; echo "make play: the build failed" >&2; exit 1; }
	@rm -rf $(PLAY_DATA)
	@$(BUILD)/app/lantern --seconds 240 --seed 1 --input content/input/FullPlayThrough.json --data $(PLAY_DATA) \
		--verbose $(ARGS)

# The game live in a window, from the progress kept in the usual data
# folder; ARGS passes more options (ARGS="--size 720x1280", "--mute").
window: configure
	@cmake --build $(BUILD) -j $(JOBS) --target lantern >$(BUILD)/window-build.log 2>&1 \
		|| { cat $(BUILD)/window-build.log; echo "make window: the build failed" >&2; exit 1; }
	@$(BUILD)/app/lantern --window $(ARGS)

# The services server's tests run a second time on a throwaway PostgreSQL
# cluster; when one cannot start, the run says so and skips them.
test: build
	@cd $(BUILD) && $(CURDIR)/server/with-postgres ctest --output-on-failure -j $(JOBS)

# The server's load benchmark takes a throwaway PostgreSQL cluster for its
# PostgreSQL cases (skipped, and said so, when none can start).
bench: build
	@$(CURDIR)/server/with-postgres sh -c 'for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done'

# The content fuzzer (clang, libFuzzer, address and undefined-behaviour
# sanitizers) in its own build, seeded with the shipped content, for
# FUZZ_SECONDS in all; a crash fails the target and leaves the input in
# $(FUZZ_BUILD)/crash-*.
fuzz:
	@scripts/bootstrap --fuzz
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_content
	@fuzz/seed_corpus.sh content $(FUZZ_BUILD)/seeds
	@mkdir -p $(FUZZ_BUILD)/corpus
	@$(FUZZ_BUILD)/fuzz_content -max_total_time=$(FUZZ_SECONDS) -timeout=20 -dict=fuzz/content.dict \
		-artifact_prefix=$(FUZZ_BUILD)/ -print_final_stats=1 $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/seeds

clean:
	@rm -rf $(BUILD) $(FUZZ_BUILD)
