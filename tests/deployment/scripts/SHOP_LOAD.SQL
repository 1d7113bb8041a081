-- Data loads with MERGE and plain inserts, the package at work, and an analytic report.
insert into plom.shop_customers (name, city) values ('Novak d.o.o.', 'Ljubljana')
/
insert into plom.shop_customers (name, city) values ('Kranjc s.p.', 'Maribor')
/
create table plom.shop_staging (name varchar2(60), city varchar2(30))
/
insert into plom.shop_staging
select 'Novak d.o.o.', 'Ljubljana' from dual union all
select 'Horvat d.d.', 'Celje' from dual union all
select 'Zupan d.o.o.', 'Ljubljana' from dual
/
merge into plom.shop_customers c
using plom.shop_staging s
on (c.name = s.name)
when matched then update set c.city = s.city
when not matched then insert (name, city) values (s.name, s.city)
/
insert into plom.shop_orders (customer_id, amount)
select c.id, n.k * 10
  from plom.shop_customers c, (select 1 k from dual union all select 2 from dual) n
 where c.city = 'Ljubljana'
/
insert into plom.shop_orders (customer_id, amount, ordered_on)
select id, 99.5, date '2024-01-15' from plom.shop_customers where city in ('Maribor', 'Celje')
/
begin
  plom.shop_pkg.mark_paid('Novak d.o.o.');
  plom.shop_pkg.ship_all;
end;
/
create table plom.shop_report as
with ranked as (
  select c.city, c.name, o.amount,
         row_number() over (partition by c.city order by o.amount desc, o.id) place,
         sum(o.amount) over (partition by c.city) city_total
    from plom.shop_orders o join plom.shop_customers c on c.id = o.customer_id
)
select city, name, amount, city_total, round(ratio_to_report(amount) over (), 4) part_of_all
  from ranked
 where place = 1
/
declare
  n number;
begin
  select count(*) into n from plom.shop_order_history where new_status = 'SHIPPED';
  if n = 0 then
    raise_application_error(-20001, 'no order was shipped');
  end if;
  if plom.shop_pkg.open_amount('Ljubljana') <> 30 then
    raise_application_error(-20002, 'open amount ' || plom.shop_pkg.open_amount('Ljubljana'));
  end if;
end;
/
