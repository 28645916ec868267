# Sourced by scripts/balance_table.sh and scripts/campaign_balance.sh: the
# balance table made of the automatic player's attempts at the days.

# balance_rows: reads one line an attempt,
#   "<pace> <number> <attempt> <the run's level line>"
# (number: the seed or the campaign the attempt belongs to; attempt: 1 for
# its first attempt at the day, 2 for the next...) and prints the table, one
# row per day and pace:
#   first  numbers that won the day at their first attempt, of those that
#          played it
#   within two  numbers that won it within two attempts
#   wins of attempts  won attempts of all attempts
#   coins  the coins earned by the won attempts: median (fewest–most)
#   spare  the time to spare of the won attempts, in seconds of game time and
#          in percent of the day's time: median (least–most; the median
#          to a tenth)
balance_rows() {
  sed -nE \
    's/^([a-z]+) ([0-9]+) ([0-9]+) Automatic play of ([^ ]+) ([^:]+): level (complete|failed), money (-?[0-9]+), served [0-9]+, time ([0-9.]+) of ([0-9.]+) s$/\4 \5 \1 \2 \3 \6 \7 \8 \9/p' |
    sort -k1,1 -k2,2 -k3,3r -k4,4n -k5,5n | awk '
    function median_range(list,    n, a, i, j, t, m) {
      n = split(list, a, " ")
      if (n == 0) return "-"
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
      m = n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      return sprintf("%.10g (%s–%s)", int(m * 10 + 0.5) / 10, a[1], a[n])
    }
    {
      key = $1 " " $2 " | " $3
      if (!(key in seen)) { seen[key] = 1; names[++keys] = key }
      if ($5 == 1) seeds[key]++
      attempts[key]++
      if ($6 == "complete") {
        wins[key]++
        if ($5 == 1) first[key]++
        if ($5 <= 2) within_two[key]++
        coins[key] = coins[key] " " $7
        spare[key] = spare[key] " " sprintf("%.1f", $9 - $8)
        share[key] = share[key] " " sprintf("%.0f", ($9 - $8) * 100 / $9)
      }
    }
    END {
      print "| day | pace | first | within two | wins of attempts | coins | spare (s) | spare (%) |"
      print "|---|---|---|---|---|---|---|---|"
      for (k = 1; k <= keys; ++k) {
        key = names[k]
        printf "| %s | %d of %d | %d of %d | %d of %d | %s | %s | %s |\n", key, first[key], seeds[key],
               within_two[key], seeds[key], wins[key], attempts[key], median_range(coins[key]),
               median_range(spare[key]), median_range(share[key])
      }
    }'
}
