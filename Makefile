# Thin front door over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: play build test deps clean fuzz soak

play: build
	./build/release/mudfangs

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

deps:
	./scripts/ensure-deps

# The whole suite, as CI runs it: a short run of each fuzzer, then the tests plainly and under
# AddressSanitizer and UBSan.
test: deps
	./fuzz/run all $(FUZZ_SECONDS)
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Each fuzzer for FUZZ_SECONDS from its seed corpus; fuzz/run NAME SECONDS runs one of them.
FUZZ_SECONDS ?= 30
fuzz: deps
	./fuzz/run all $(FUZZ_SECONDS)

# Peak memory and stack of the release game after a thousand and a million piped scenes.
soak:
	./scripts/soak

clean:
	rm -rf build
