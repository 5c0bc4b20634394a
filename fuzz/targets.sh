# The fuzz targets and the longest input each is given (sourced by fuzz/smoke.sh and
# bench/fuzz_long.sh): a few records' worth, since every input costs in proportion to
# its length. A link record is 512 bytes; qzdump gets one, or a few of a smaller file.
fuzz_targets=(fuzz_mbf fuzz_number_text fuzz_picture fuzz_key_script fuzz_sort_file fuzz_state_tax
              fuzz_messages fuzz_links fuzz_qzdump)
declare -A fuzz_max_len=([fuzz_mbf]=64 [fuzz_number_text]=256 [fuzz_picture]=256 [fuzz_key_script]=512
                         [fuzz_sort_file]=1024 [fuzz_state_tax]=512 [fuzz_messages]=1024 [fuzz_links]=520
                         [fuzz_qzdump]=600)
# A crash leaves its input in ARTIFACTS/<target>-crash-...; a hang past 10 seconds is one.
fuzz_options() {
  local target="$1" artifacts="$2"
  echo "-max_len=${fuzz_max_len[$target]} -timeout=10 -rss_limit_mb=2560 -print_final_stats=1" \
       "-artifact_prefix=$artifacts/$target-"
}
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
