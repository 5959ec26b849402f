# The front door. On a fresh machine `make play` and `make test` are all anyone needs: every
# target installs the missing Debian packages first.
.PHONY: deps play build test asan bench fuzz soak format format-check clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_ARGS ?=

deps:
	@scripts/deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

play: build
	build/release/app/velmaric $(PLAY_ARGS)

test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS (60) each, at most FUZZ_JOBS (6) at once: clang, libFuzzer,
# ASan and UBSan. Findings fail the run and are kept in build/fuzz/findings/.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target save_record_fuzz scene_fuzz prefab_fuzz \
	  config_fuzz audio_recipe_fuzz input_script_fuzz
	scripts/fuzz.sh $(FUZZ_SECONDS)

# The bot over many seeds and saves under the sanitizer build for SOAK_SECONDS (600) of wall
# time, SOAK_JOBS (6) games at once; fails on any sanitizer report, crash, hang or pool growth.
SOAK_SECONDS ?= 600
soak: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target velmaric-sim
	scripts/soak.sh $(SOAK_SECONDS)

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

format: deps
	find engine base game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

format-check: deps
	find engine base game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
