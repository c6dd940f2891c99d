# Thin front door over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: play build test deps clean

play: build
	./build/release/mudfangs

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

deps:
	./scripts/ensure-deps

# The whole suite, as CI runs it: plain, then under AddressSanitizer and UBSan.
test: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

clean:
	rm -rf build
