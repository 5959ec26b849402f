# The front door. On a fresh machine `make play` and `make test` are all anyone needs: every
# target installs the missing Debian packages first.
.PHONY: deps play build test asan bench format format-check clean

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

bench: build
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

format: deps
	find engine base game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

format-check: deps
	find engine base game app tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
